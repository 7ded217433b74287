// Access to the public test ROMs (folder named by ZELVAR_TEST_ROMS) and the manifest of the
// outcomes this system is expected to give on them, and to the project's fixture ROMs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_roms {

// Full path of a public test ROM, or "" when ZELVAR_TEST_ROMS is unset (the test skips).
// A file missing while the variable is set fails the test.
std::string PublicRomPath(const std::string& relative);

// Full path of a fixture ROM assembled by the build.
std::string FixturePath(const std::string& name);

// One row of tests/rom_manifest.txt.
struct Expectation {
  std::string rom;       // path below ZELVAR_TEST_ROMS
  std::string harness;   // which harness runs it
  std::string outcome;   // "pass", "fail N", "fail" (any code), "result N"
  std::string text;      // for an expected failure: text the report must contain ("" none)
};
std::vector<Expectation> Manifest(const std::string& harness);

// Reads a whole file; empty when it cannot be read.
std::vector<uint8_t> ReadFile(const std::string& path);

}  // namespace test_roms

// Skips the test when the public ROMs are not configured; fails when the file is missing.
#define ZELVAR_PUBLIC_ROM(var, relative)                              \
  std::string var = test_roms::PublicRomPath(relative);               \
  if (var.empty()) GTEST_SKIP() << "ZELVAR_TEST_ROMS is not set";     \
  ASSERT_FALSE(test_roms::ReadFile(var).empty()) << "missing test ROM " << var
