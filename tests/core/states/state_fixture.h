// Shared pieces of the state tests: a started core with the busy fixture game loaded, files
// in the test's own directory, and a builder and parser for state images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input/input.h"
#include "core/machine/frame_control.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/states/save_state.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace state_test {

using Bytes = std::vector<uint8_t>;

inline std::string Dir() { return driver_double::BaseDir() + "/states"; }
inline std::string PathIn(const std::string& name) { return Dir() + "/" + name; }

// A scratch file in the test directory (a temporary file of the C library would go to the
// drive's root on Windows).
inline FILE* OpenScratch() {
  std::error_code ec;
  std::filesystem::create_directories(Dir(), ec);
  return std::fopen(PathIn("scratch.bin").c_str(), "w+b");
}

inline bool WriteBytes(const std::string& path, const Bytes& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

inline bool FileExists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// The current machine as a state image.
inline Bytes SaveToBytes() {
  FILE* f = OpenScratch();
  if (!f) return {};
  Bytes bytes;
  if (SaveStateFile(f) == 1) {
    long end = std::ftell(f);
    bytes.resize(size_t(end));
    std::rewind(f);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
  }
  std::fclose(f);
  return bytes;
}

// LoadStateFile over a state image.
inline int32_t LoadFromBytes(const Bytes& bytes, int32_t mode) {
  FILE* f = OpenScratch();
  if (!f) return -1;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  int32_t r = LoadStateFile(f, mode);
  std::fclose(f);
  return r;
}

// Builds state images record by record.
struct StateImage {
  Bytes sections;
  void Section(uint8_t type, const Bytes& body) {
    sections.push_back(type);
    uint8_t len[4];
    StoreLe32(len, uint32_t(body.size()));
    sections.insert(sections.end(), len, len + 4);
    sections.insert(sections.end(), body.begin(), body.end());
  }
  // header byte 3 0xFF: version field; otherwise the old header without one.
  Bytes Finish(uint8_t byte3 = 0xFF, uint32_t version = kStateVersion) const {
    Bytes out = {'Z', 'L', 'S', byte3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    StoreLe32(&out[4], uint32_t(sections.size()));
    StoreLe32(&out[8], version);
    out.insert(out.end(), sections.begin(), sections.end());
    return out;
  }
};

// One record body: four tag bytes as given (not padded here), size, data.
inline Bytes Record(const char tag[4], const Bytes& data) {
  Bytes r(tag, tag + 4);
  uint8_t size[4];
  StoreLe32(size, uint32_t(data.size()));
  r.insert(r.end(), size, size + 4);
  r.insert(r.end(), data.begin(), data.end());
  return r;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct SectionView {
  uint8_t type;
  size_t offset;  // of the body
  uint32_t length;
};
// The sections of a state image as the header lays them out; empty when they do not fit.
inline std::vector<SectionView> Sections(const Bytes& state) {
  std::vector<SectionView> out;
  if (state.size() < 16) return out;
  size_t pos = 16;
  while (pos + 5 <= state.size()) {
    SectionView s{state[pos], pos + 5, LoadLe32(&state[pos + 1])};
    if (s.offset + s.length > state.size()) return {};
    out.push_back(s);
    pos = s.offset + s.length;
  }
  return out;
}

// The tags of one section's records, in file order (as four raw bytes each).
inline std::vector<std::string> RecordTags(const Bytes& state, const SectionView& s) {
  std::vector<std::string> tags;
  size_t pos = s.offset;
  while (pos + 8 <= s.offset + s.length) {
    tags.emplace_back(reinterpret_cast<const char*>(&state[pos]), 4);
    pos += 8 + LoadLe32(&state[pos + 4]);
  }
  return tags;
}

}  // namespace state_test

// The fixture game loaded and a clean states directory for each test.
class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rom_harness::EnsureCore());
    SetBaseDir(state_test::Dir().c_str());
    PauseFlags = 0;
    SetBotInputEnabled(0);
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("states_machine.nes")), nullptr)
        << rom_harness::JoinedLog();
  }
  void TearDown() override {
    CloseGame();
    StateValidationOff = 0;
    RewindEnabled = 0;
  }
};
