// The player running a tune driver: the stub calls init with the song and the video system,
// then play once per frame; song changes run init again; the bank registers and the reset
// of the initial banks before each init; the disk-system chip's RAM windows.
#include <gtest/gtest.h>

#include <string>

#include "boards/konami/vrc6_sound.h"
#include "boards/mmc5/mmc5_sound.h"
#include "boards/sunsoft/fme07_sound.h"
#include "core/apu/sound.h"
#include "core/cartridge/board_hooks.h"
#include "core/loaders/nsf.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/save_state.h"
#include "cpu/cpu.h"
#include "nsf_fixture.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

constexpr uint16_t kInitA = 0x6010;
constexpr uint16_t kInitX = 0x6011;
constexpr uint16_t kPlays = 0x6013;

GameDescription* LoadPlayer() { return rom_harness::Load(test_roms::FixturePath("nsf_player.nes")); }

TEST(NsfPlayer, InitGetsTheStartingSongThenPlayRunsEveryFrame) {
  ASSERT_NE(LoadPlayer(), nullptr) << rom_harness::JoinedLog();
  EXPECT_EQ(CurrentGame->portDevice[0], 1);
  EXPECT_EQ(CurrentGame->videoSystem, VIDEO_NTSC);
  rom_harness::RunFrames(4);
  EXPECT_EQ(rom_harness::Peek(kInitA), 1);  // starting song 2
  EXPECT_EQ(rom_harness::Peek(kInitX), 0);  // NTSC
  uint8_t plays = rom_harness::Peek(kPlays);
  EXPECT_GE(plays, 1);
  rom_harness::RunFrames(10);
  EXPECT_EQ(rom_harness::Peek(kPlays), plays + 10);
  EXPECT_EQ(Nsf.songRequest, 0);
}

TEST(NsfPlayer, SongChangeRunsInitAgainWithinBounds) {
  ASSERT_NE(LoadPlayer(), nullptr);
  rom_harness::RunFrames(20);
  NsfChangeSong(1);
  EXPECT_EQ(Nsf.songRequest, kNsfRestartSong);
  rom_harness::RunFrames(2);
  EXPECT_EQ(rom_harness::Peek(kInitA), 2);
  EXPECT_LE(rom_harness::Peek(kPlays), 2);  // the RAM was cleared before init
  NsfChangeSong(10);
  EXPECT_EQ(Nsf.currentSong, 3);
  NsfChangeSong(-10);
  EXPECT_EQ(Nsf.currentSong, 1);
  rom_harness::RunFrames(2);
  EXPECT_EQ(rom_harness::Peek(kInitA), 0);
}

TEST(NsfPlayer, PalFileTellsInitSo) {
  ASSERT_NE(nsf_test::LoadPatchedFixture("nsf_player.nes", 122, 1), nullptr);
  EXPECT_EQ(CurrentGame->videoSystem, VIDEO_PAL);
  rom_harness::RunFrames(3);
  EXPECT_EQ(rom_harness::Peek(kInitX), 1);
  SetPalMode(0);
}

TEST(NsfPlayer, SoftResetStartsTheSongAgain) {
  ASSERT_NE(LoadPlayer(), nullptr);
  rom_harness::RunFrames(30);
  ASSERT_GT(rom_harness::Peek(kPlays), 20);
  NsfChangeSong(-1);
  rom_harness::RunFrames(2);
  ResetConsole();
  EXPECT_EQ(Nsf.currentSong, Nsf.startSong);
  rom_harness::RunFrames(5);
  EXPECT_EQ(rom_harness::Peek(kInitA), 1);
  EXPECT_LE(rom_harness::Peek(kPlays), 5);
}

// The debugger's reads see the registers without consuming the request, running the reset
// or leaving the power-on vectors.
TEST(NsfPlayer, PeeksHaveNoSideEffects) {
  ASSERT_NE(LoadPlayer(), nullptr);
  // Power-on has read the reset vector; before the stub idles only play or power lead there.
  Nsf.powerFlag = 1;
  EXPECT_EQ(rom_harness::Peek(0x3FF0), kNsfRestartSong);
  EXPECT_EQ(rom_harness::Peek(0x3FF0), kNsfRestartSong);
  EXPECT_EQ(Nsf.songRequest, kNsfRestartSong);
  RAM[0x10] = 0x77;
  EXPECT_EQ(rom_harness::Peek(0x3FF1), 0);  // the PAL flag under a peek
  EXPECT_EQ(RAM[0x10], 0x77);
  EXPECT_EQ(rom_harness::Peek(0xFFFC), 0x20);
  EXPECT_EQ(rom_harness::Peek(0xFFFD), 0x38);
  EXPECT_EQ(Nsf.powerFlag, 1);
  EXPECT_EQ(rom_harness::Peek(0x3800), 0x8D);
  EXPECT_EQ(rom_harness::Peek(0x3812), uint8_t(Nsf.initAddress));
  EXPECT_EQ(rom_harness::Peek(0x381A), uint8_t(Nsf.playAddress >> 8));

  // A real read consumes.
  EXPECT_EQ(ReadHandlers[0x3FF0](0x3FF0), kNsfRestartSong);
  EXPECT_EQ(Nsf.songRequest, 0);
  EXPECT_EQ(ReadHandlers[0xFFFD](0xFFFD), 0x38);
  EXPECT_EQ(Nsf.powerFlag, 0);
  // Now neither play nor a request is pending: the file's own vector bytes show.
  Nsf.flags = NSF_FLAG_IDLE;
  EXPECT_EQ(rom_harness::Peek(0xFFFC), 0xEA);
}

TEST(NsfPlayer, VerticalBlankRaisesNmiOnlyWhenTheStubWaits) {
  ASSERT_NE(LoadPlayer(), nullptr);
  struct Case {
    uint8_t flags, request;
    bool nmi;
  } cases[] = {{0, kNsfRestartSong, false},
               {NSF_FLAG_IDLE, kNsfRestartSong, true},
               {NSF_FLAG_IDLE, 0, false},
               {NSF_FLAG_PLAYED, 0, true},
               {NSF_FLAG_IDLE | NSF_FLAG_PLAYED, 0, true}};
  for (const Case& c : cases) {
    Nsf.flags = c.flags;
    Nsf.songRequest = c.request;
    Cpu.interruptRequests &= ~ReqNmi;
    NsfVblank();
    EXPECT_EQ((Cpu.interruptRequests & ReqNmi) != 0, c.nmi) << int(c.flags) << " " << int(c.request);
  }
}

TEST(NsfBanks, InitialBanksAndSwitchesAreMasked) {
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("nsf_banked.nes")), nullptr) << rom_harness::JoinedLog();
  EXPECT_TRUE(Nsf.bankSwitched);
  EXPECT_EQ(Nsf.pageCount, 8u);
  for (uint32_t i = 0; i < 7; i++) EXPECT_EQ(rom_harness::Peek(uint16_t(0x8000 + 0x1000 * i)), i + 1) << i;
  EXPECT_EQ(rom_harness::Peek(0xF000), 0xAD);  // page 0: the code
  rom_harness::RunFrames(3);
  EXPECT_EQ(rom_harness::Peek(0x6010), 1);  // before init switched
  EXPECT_EQ(rom_harness::Peek(0x6011), 5);  // after $5FF8 := 5
  EXPECT_EQ(rom_harness::Peek(0x8000), 5);

  WriteHandlers[0x5FF9](0x5FF9, 0xFE);  // bank 254 of 8 pages: page 6
  EXPECT_EQ(rom_harness::Peek(0x9000), 6);
  // Without the disk chip the 0x6000 windows are not banks.
  WriteHandlers[0x5FF6](0x5FF6, 3);
  EXPECT_EQ(rom_harness::Peek(0x6010), 1);

  // A new song starts from the header's banks again.
  NsfChangeSong(1);
  rom_harness::RunFrames(2);
  EXPECT_EQ(rom_harness::Peek(0x6010), 1);
  EXPECT_EQ(rom_harness::Peek(0x9000), 2);
}

// With the disk-system chip the whole of 0x6000-0xFFFF is RAM and the banks are copies.
TEST(NsfBanks, DiskChipCopiesPagesIntoRam) {
  ASSERT_NE(nsf_test::LoadPatchedFixture("nsf_banked.nes", 123, NSF_CHIP_FDS), nullptr);
  EXPECT_EQ(Nsf.ramSize, 0xA000u);
  EXPECT_NE(ExpansionSound.endFrameLowQuality, nullptr);
  EXPECT_NE(rom_harness::JoinedLog().find(" Expansion hardware:  Nintendo FDS\n"), std::string::npos);
  EXPECT_EQ(rom_harness::Peek(0x6000), 7);     // bank byte 6
  EXPECT_EQ(rom_harness::Peek(0x7000), 0xAD);  // bank byte 7: the code page
  EXPECT_EQ(rom_harness::Peek(0x8000), 1);
  WriteHandlers[0x9000](0x9000, 0x99);
  EXPECT_EQ(rom_harness::Peek(0x9000), 0x99);
  WriteHandlers[0x5FF6](0x5FF6, 4);
  EXPECT_EQ(rom_harness::Peek(0x6123), 4);
  rom_harness::RunFrames(3);
  EXPECT_EQ(rom_harness::Peek(0x8000), 5);  // init switched, in RAM this time
  EXPECT_EQ(rom_harness::Peek(0x9000), 2);  // the reset before init copied bank 2 back
}

TEST(NsfPlayer, CloseFreesTheBuffers) {
  ASSERT_NE(LoadPlayer(), nullptr);
  EXPECT_NE(Nsf.data, nullptr);
  CloseGame();
  EXPECT_EQ(Nsf.data, nullptr);
  EXPECT_EQ(Nsf.ram, nullptr);
}

}  // namespace

namespace {

// A state keeps the player where it was: song, flags, the switched banks and the RAM at
// 0x6000. A state carrying values no file could produce is bounded before use.
TEST(NsfStates, RoundTripAndBoundedRestore) {
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("nsf_banked.nes")), nullptr);
  rom_harness::RunFrames(3);
  std::string path = driver_double::BaseDir() + "/nsf_state.zls";
  ASSERT_EQ(SaveState(path.c_str()), 1);
  NsfChangeSong(1);
  rom_harness::RunFrames(3);
  WriteHandlers[0x5FF8](0x5FF8, 3);
  WriteHandlers[0x6010](0x6010, 0x42);
  ASSERT_EQ(LoadState(path.c_str()), 1);
  EXPECT_EQ(Nsf.currentSong, 1);
  EXPECT_EQ(rom_harness::Peek(0x8000), 5);
  EXPECT_EQ(rom_harness::Peek(0x6010), 1);

  Nsf.currentSong = 200;
  Nsf.flags = 0xFF;
  Nsf.banks[2] = 0xFB;  // window 0x8000
  ASSERT_NE(StateRestoreHook, nullptr);
  StateRestoreHook(0);
  EXPECT_EQ(Nsf.currentSong, Nsf.songCount);
  EXPECT_EQ(Nsf.flags, NSF_FLAG_IDLE | NSF_FLAG_PLAYED);
  EXPECT_EQ(rom_harness::Peek(0x8000), 0xFB & 7);
}

}  // namespace

namespace {

// The chip the header names (the lowest bit only) gets its sound registers; the others stay
// as the player left them.
TEST(NsfChips, OnlyTheNamedChipIsPowered) {
  struct Case {
    uint8_t chips;
    uint32_t address;
    WriteHandler expected;
  } cases[] = {
      {NSF_CHIP_VRC6, 0x9000, Vrc6Sound_Write},      {NSF_CHIP_FME07, 0xC000, Fme07Sound_SelectReg},
      {NSF_CHIP_FME07, 0xE000, Fme07Sound_WriteReg}, {NSF_CHIP_VRC6 | NSF_CHIP_FME07, 0xE000, nullptr},
      {NSF_CHIP_MMC5, 0x5000, Mmc5Sound_Write},      {0, 0x9000, nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_NE(nsf_test::LoadPatchedFixture("nsf_player.nes", 123, c.chips), nullptr);
    WriteHandler h = QueryWriteHandler(c.address);
    if (c.expected) {
      EXPECT_EQ(h, c.expected) << int(c.chips);
    } else {
      EXPECT_NE(h, Vrc6Sound_Write) << int(c.chips);
      EXPECT_NE(h, Fme07Sound_WriteReg) << int(c.chips);
    }
    rom_harness::RunFrames(3);
    EXPECT_EQ(rom_harness::Peek(0x6010), 1) << int(c.chips);  // the tune still runs
  }
}

TEST(NsfChips, Mmc5ExRamIsPlainRamUntilClose) {
  ASSERT_NE(nsf_test::LoadPatchedFixture("nsf_player.nes", 123, NSF_CHIP_MMC5), nullptr);
  WriteHandlers[0x5C10](0x5C10, 0x3C);
  EXPECT_EQ(rom_harness::Peek(0x5C10), 0x3C);
  CloseGame();
  EXPECT_EQ(Mmc5ExRam, nullptr);
}

}  // namespace
