// Shared pieces of the cheat tests: a started core with no game and an empty cheat list, the
// fixture game, and files in the test's own directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/cartridge/file_paths.h"
#include "core/cheats/cheats.h"
#include "core/cheats/game_genie.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace cheat_test {

namespace fs = std::filesystem;

inline std::string Base() { return driver_double::BaseDir() + "/cheats_base"; }
inline std::string CheatFilePath() { return Base() + "/cheats/cheats_game.cht"; }

inline std::string ReadText(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {  // text mode: line ends as written
    int c;
    while ((c = std::fgetc(f)) != EOF) text.push_back(char(c));
    std::fclose(f);
  }
  return text;
}

inline bool WriteText(const std::string& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// A scratch stream holding text, rewound for reading (a temporary file of the C library
// would go to the drive's root on Windows).
inline FILE* StreamWith(const std::string& text) {
  std::error_code ec;
  fs::create_directories(Base(), ec);
  FILE* f = std::fopen((Base() + "/scratch.txt").c_str(), "w+");
  if (!f) return nullptr;
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

inline std::string StreamText(FILE* f) {
  std::string text;
  std::rewind(f);
  int c;
  while ((c = std::fgetc(f)) != EOF) text.push_back(char(c));
  return text;
}

struct CheatRow {
  std::string name;
  uint32_t address;
  int value;
  int compare;
  int enabled;
  int type;
  bool operator==(const CheatRow&) const = default;
};

inline std::vector<CheatRow> Rows() {
  std::vector<CheatRow> rows;
  ListCheats(
      [](char* name, uint32_t address, uint8_t value, int32_t compare, int32_t enabled, int32_t type,
         void* user) {
        static_cast<std::vector<CheatRow>*>(user)->push_back({name, address, value, compare, enabled, type});
        return 1;
      },
      &rows);
  return rows;
}

inline void PrintTo(const CheatRow& r, std::ostream* os) {
  *os << "{" << r.name << " " << std::hex << r.address << " " << r.value << " " << r.compare << " e"
      << r.enabled << " t" << r.type << "}";
}

// Every test starts with the core up, no game, an empty list and no Game Genie.
class CheatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rom_harness::EnsureCore());
    SetBaseDir(Base().c_str());
    CloseGame();
    FlushCheats(nullptr, 1);
    SetGameGenieEnabled(0);
    ResetGameGenie();
    driver_double::Reset();
  }
  void TearDown() override {
    CloseGame();
    FlushCheats(nullptr, 1);
    SetGameGenieEnabled(0);
    ResetGameGenie();
    std::error_code ec;
    fs::remove_all(Base() + "/cheats", ec);
  }
  GameDescription* LoadFixtureGame() { return rom_harness::Load(test_roms::FixturePath("cheats_game.nes")); }
};

}  // namespace cheat_test
