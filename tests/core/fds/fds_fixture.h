// Shared pieces of the disk-system tests: disk sides and images built byte by byte, the BIOS
// stand-in (fixture fds_bios) installed as "disksys.rom" in a base directory of the tests'
// own, and the files the loader reads and writes there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/cartridge/file_paths.h"
#include "core/loaders/fds.h"
#include "core/loaders/md5.h"
#include "core/machine/machine.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace fds_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

inline std::string Base() { return driver_double::BaseDir() + "/fds_base"; }
inline std::string BiosPath() { return Base() + "/disksys.rom"; }
inline std::string SavePath(const std::string& baseName) { return Base() + "/sav/" + baseName + ".fds"; }

// A side as a disk program expects it: block code 1, the "*NINTENDO-HVC*" mark, then bytes
// that differ from side to side.
inline Bytes Side(uint8_t seed) {
  Bytes side(kFdsSideSize);
  side[0] = 1;
  const char* mark = "*NINTENDO-HVC*";
  for (int i = 0; i < 14; i++) side[1 + i] = uint8_t(mark[i]);
  for (uint32_t k = 15; k < kFdsSideSize; k++) side[k] = uint8_t(seed + k * 7 + (k >> 8));
  return side;
}

inline Bytes Header(uint8_t sides) {
  Bytes h = {'F', 'D', 'S', 0x1A, sides};
  h.resize(16, 0);
  return h;
}

inline bool WriteBytes(const std::string& path, const Bytes& bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

inline Bytes Join(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline void Md5Of(const Bytes& bytes, uint8_t digest[16]) {
  Md5Context c;
  Md5Init(&c);
  Md5Update(&c, bytes.data(), uint32_t(bytes.size()));
  Md5Final(&c, digest);
}

// A started core with no game, the base directory set and the BIOS stand-in in place.
class DiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rom_harness::EnsureCore());
    CloseGame();
    fs::create_directories(Base());
    SetBaseDir(Base().c_str());
    for (int i = 0; i < kOverrideDirCount; i++) SetOverrideDir(i, nullptr);
    Bytes bios = test_roms::ReadFile(test_roms::FixturePath("fds_bios.nes"));
    ASSERT_EQ(bios.size(), kFdsBiosSize);
    ASSERT_TRUE(WriteBytes(BiosPath(), bios));
  }
  void TearDown() override { CloseGame(); }

  // Writes the image as Base()/name and loads it.
  GameDescription* LoadDisk(const std::string& name, const Bytes& image) {
    std::string path = Base() + "/" + name;
    if (!WriteBytes(path, image)) return nullptr;
    return rom_harness::Load(path);
  }

  // Runs frames until the stand-in BIOS has left its done mark ($A5 at $6110).
  bool RunStandIn() {
    for (int i = 0; i < 30; i++) {
      rom_harness::RunFrames(1);
      if (rom_harness::Peek(0x6110) == 0xA5) return true;
    }
    return false;
  }

  Bytes SideNow(int side) { return Bytes(FdsSides[side], FdsSides[side] + kFdsSideSize); }
};

}  // namespace fds_test
