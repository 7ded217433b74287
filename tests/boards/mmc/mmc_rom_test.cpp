// MMC boards through the whole machine: a fixture with a status bar split by the scanline
// IRQ, a homebrew MMC3 game (stable frames, a state round trip mid-game), and the public
// MMC3 test ROMs, whose outcomes are recorded for information only.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/machine.h"
#include "core/states/save_state.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

using rom_harness::kFrameHeight;
using rom_harness::kFrameWidth;

// What the fixture's design draws: background colour 1 ($16) above line SPLIT_LATCH (40),
// colour 2 ($2A) from there down; no emphasis, so each pixel is the colour OR 0x80.
std::vector<uint8_t> ExpectedSplitFrame() {
  constexpr int kSplitLine = 40;
  std::vector<uint8_t> frame(kFrameWidth * kFrameHeight);
  for (int y = 0; y < kFrameHeight; y++) {
    std::memset(&frame[y * kFrameWidth], y < kSplitLine ? 0x80 | 0x16 : 0x80 | 0x2A, kFrameWidth);
  }
  return frame;
}

// First row that differs from the expected picture, -1 when none does.
int FirstDifferentRow(const uint8_t* frame, const std::vector<uint8_t>& expected) {
  for (int y = 0; y < kFrameHeight; y++) {
    if (std::memcmp(frame + y * kFrameWidth, &expected[y * kFrameWidth], kFrameWidth) != 0) return y;
  }
  return -1;
}

TEST(MmcRoms, StatusBarSplitLandsOnTheLatchLine) {
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("mmc3_split.nes")), nullptr);
  std::vector<uint8_t> expected = ExpectedSplitFrame();
  rom_harness::RunFrames(8);
  for (int frame = 0; frame < 3; frame++) {  // the same split every frame
    rom_harness::RunFrames(1);
    const uint8_t* picture = rom_harness::LastFrame();
    ASSERT_NE(picture, nullptr);
    int row = FirstDifferentRow(picture, expected);
    EXPECT_EQ(row, -1) << "frame " << frame << ": row " << row << " starts with "
                       << int(picture[row * kFrameWidth]);
  }
  CloseGame();
}

// The game keeps a battery save: each run starts from fresh cartridge RAM and leaves no
// save file behind, so one run cannot change the next.
class FreshBattery {
 public:
  FreshBattery() : saved_(SuppressBatteryLoad) { SuppressBatteryLoad = 1; }
  ~FreshBattery() { SuppressBatteryLoad = saved_; }

 private:
  int32_t saved_;
};

struct GameRun {
  uint64_t frameHash, ramHash;
};

GameRun RunGame(const std::string& path, int frames) {
  GameRun run{0, 0};
  if (rom_harness::Load(path) == nullptr) return run;
  rom_harness::RunFrames(frames);
  run.frameHash = rom_harness::FrameHash();
  run.ramHash = rom_harness::RamHash();
  return run;
}

TEST(MmcRoms, BladeBusterRunsTheSameTwice) {
  ZELVAR_PUBLIC_ROM(path, "games/BladeBuster.nes");
  FreshBattery fresh;
  GameRun first = RunGame(path, 600);
  ASSERT_EQ(InesMapperNumber, 4);
  std::set<uint8_t> values(rom_harness::LastFrame(), rom_harness::LastFrame() + kFrameWidth * kFrameHeight);
  EXPECT_GE(values.size(), 3u) << "the picture after 600 frames is (nearly) uniform";
  CloseGame();
  GameRun second = RunGame(path, 600);
  EXPECT_EQ(first.frameHash, second.frameHash);
  EXPECT_EQ(first.ramHash, second.ramHash);
  CloseGame();
}

// A state saved mid-game and loaded again continues exactly as the run from the save did.
TEST(MmcRoms, BladeBusterStateRoundTripMidGame) {
  ZELVAR_PUBLIC_ROM(path, "games/BladeBuster.nes");
  FreshBattery fresh;
  ASSERT_NE(rom_harness::Load(path), nullptr);
  rom_harness::RunFrames(400);
  FILE* state = std::tmpfile();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(SaveStateFile(state), 1);
  uint8_t regs[8];
  std::memcpy(regs, Mmc3BankRegs, sizeof regs);
  rom_harness::RunFrames(200);
  uint64_t frameHash = rom_harness::FrameHash();
  uint64_t ramHash = rom_harness::RamHash();

  std::rewind(state);
  ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
  std::fclose(state);
  EXPECT_EQ(std::memcmp(regs, Mmc3BankRegs, sizeof regs), 0);
  rom_harness::RunFrames(200);
  EXPECT_EQ(rom_harness::FrameHash(), frameHash);
  EXPECT_EQ(rom_harness::RamHash(), ramHash);
  CloseGame();
}

// The public MMC3 test ROMs clock the counter by toggling the PPU address line through
// $2006, time the IRQ within the line, or expect the older chip revision; the counter here
// moves only once per rendered line. Their outcomes are compared with the manifest's
// "mmc3-info" rows and reported, never gated on: only the load itself must work.
TEST(MmcRoms, Mmc3TestRomsInformational) {
  std::vector<test_roms::Expectation> rows = test_roms::Manifest("mmc3-info");
  ASSERT_FALSE(rows.empty());
  for (const test_roms::Expectation& row : rows) {
    ZELVAR_PUBLIC_ROM(path, row.rom);
    ASSERT_NE(rom_harness::Load(path), nullptr) << row.rom;
    EXPECT_EQ(InesMapperNumber, 4) << row.rom;
    rom_harness::Status status = rom_harness::RunUntilStatus(1800, false);
    std::string got =
        status.kind == rom_harness::Status::kPassed
            ? "pass"
            : (status.kind == rom_harness::Status::kFailed ? "fail " + std::to_string(status.code)
                                                           : "timeout");
    bool asRecorded = got == row.outcome && status.text.find(row.text) != std::string::npos;
    std::printf("mmc3-info %s: %s%s\n", row.rom.c_str(), got.c_str(),
                asRecorded ? " (as recorded)" : (" (recorded: " + row.outcome + ")").c_str());
    CloseGame();
  }
}

}  // namespace
