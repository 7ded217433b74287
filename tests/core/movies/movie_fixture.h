// Shared pieces of the movie tests: the busy fixture game loaded with pads the test drives,
// files in the test's own directory, and fingerprints of each emulated frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/input/input.h"
#include "core/machine/frame_control.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/ppu/video.h"
#include "core/states/save_state.h"
#include "cpu/cpu.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace movie_test {

using Bytes = std::vector<uint8_t>;
using Prints = std::vector<uint64_t>;

inline std::string Dir() { return driver_double::BaseDir() + "/movies"; }
inline std::string PathIn(const std::string& name) { return Dir() + "/" + name; }

inline Bytes ReadFile(const std::string& path) {
  Bytes bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::rewind(f);
  bytes.resize(size_t(size > 0 ? size : 0));
  if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
  std::fclose(f);
  return bytes;
}

inline bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The four pad bytes the front end would hand over (byte p = pad p).
inline uint32_t Pads = 0;

inline void BindPads() {
  SetPortDevice(0, PORT_GAMEPAD, &Pads, 0);
  SetPortDevice(1, PORT_GAMEPAD, &Pads, 0);
}

// Pads that change every few frames on all four pads; seed picks another sequence.
inline uint32_t ScriptPads(int frame, uint32_t seed = 0) {
  uint32_t x = uint32_t(frame / 5) * 2654435761u + seed * 40503u;
  x ^= x >> 13;
  return x & 0xF3F3F3FFu;
}

// One frame's picture (without the on-screen messages, which differ between recording and
// replay), work RAM and processor time.
inline uint64_t Print() {
  SettleBackBuffer();
  uint64_t picture = rom_harness::Fnv1a64(FrameBackBuffer, 256 * 240);
  return rom_harness::RamHash() * 1099511628211ull ^ picture ^ (CpuTimestampBase << 1);
}

inline Prints RunScripted(int from, int n, uint32_t seed = 0) {
  Prints prints;
  for (int i = 0; i < n; i++) {
    Pads = ScriptPads(from + i, seed);
    rom_harness::RunFrames(1);
    prints.push_back(Print());
  }
  return prints;
}

// Frames whose live pads a replay must ignore.
inline Prints RunReplay(int n) {
  Prints prints;
  for (int i = 0; i < n; i++) {
    Pads = 0x5A5A5A5Au + uint32_t(i);
    rom_harness::RunFrames(1);
    prints.push_back(Print());
  }
  return prints;
}

inline Prints Join(const Prints& a, const Prints& b) {
  Prints out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

inline std::string JoinedErrors() {
  std::string out;
  for (const std::string& e : driver_double::ErrorBoxes) out += e + "\n";
  return out;
}

}  // namespace movie_test

// The fixture game loaded with test-driven pads and a clean movie directory for each test.
class MovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rom_harness::EnsureCore());
    std::error_code ec;
    std::filesystem::remove_all(movie_test::Dir(), ec);
    std::filesystem::create_directories(movie_test::Dir(), ec);
    SetBaseDir(movie_test::Dir().c_str());
    PauseFlags = 0;
    SetBotInputEnabled(0);
    MovieReadOnly = 0;
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("states_machine.nes")), nullptr)
        << rom_harness::JoinedLog();
    movie_test::BindPads();
  }
  void TearDown() override {
    StopMovie();
    CloseGame();
    PauseFlags = 0;
    SetBotInputEnabled(0);
  }
};
