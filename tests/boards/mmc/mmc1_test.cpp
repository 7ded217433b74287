// MMC1: the serial port and its reset-time rule, the PRG modes with the outer 256 KB bit,
// the WRAM disable, the two-page WRAM and its battery page, the boards' CHR RAM, iNES 105's
// timer, and the port against a read-modify-write instruction in a fixture ROM.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/file_paths.h"
#include "core/loaders/ines.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "mmc_support.h"
#include "support/driver_double.h"
#include "support/test_roms.h"

namespace {

using mmc_test::ChrAt;
using mmc_test::LoadNumbered;
using mmc_test::PrgAt;
using mmc_test::WriteAt;

// Five writes of the low bits of value, lowest first, each 2 cycles after the last.
void Serial(uint16_t address, uint8_t value, uint32_t* time) {
  for (int i = 0; i < 5; i++) {
    *time += 2;
    WriteAt(address, uint8_t((value >> i) & 1), *time);
  }
}

int Screen() {  // nametable bank shown on all four pages, -1 when they differ
  for (int i = 1; i < 4; i++)
    if (NametablePages[i] != NametablePages[0]) return -1;
  return NametablePages[0] == NametableRam ? 0 : 1;
}

TEST(Mmc1, FiveBitsLowestFirstLoadTheRegister) {
  LoadNumbered(1, 16, 16);  // 256 KB PRG
  uint32_t t = 100;
  for (uint8_t bit : {1, 0, 1, 0, 1}) {
    t += 2;
    WriteAt(0xE000, bit, t);
  }
  EXPECT_EQ(Mmc1Regs[3], 0x15);
  EXPECT_EQ(Mmc1ShiftCount, 0);
  // Power left the last bank fixed at $C000; 0x15 on 16 banks selects bank 5 at $8000.
  EXPECT_EQ(PrgAt(0x8000), 10);
  EXPECT_EQ(PrgAt(0xC000), 30);
  CloseGame();
}

// A write less than 2 cycles after a reset write is ignored, whatever its value.
TEST(Mmc1, WritesTooCloseToAResetAreDropped) {
  struct Case {
    uint32_t delay;
    uint8_t value;
    int shiftCount;  // after the write
    uint64_t lastReset;
  } const kCases[] = {
      {0, 0x01, 0, 500}, {1, 0x01, 0, 500}, {2, 0x01, 1, 500},
      {5, 0x01, 1, 500}, {1, 0x80, 0, 500}, {2, 0x80, 0, 502},
  };
  LoadNumbered(1, 16, 16);
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " value " << int(c.value));
    WriteAt(0x8000, 0x80, 500);
    ASSERT_EQ(Mmc1LastResetTime, 500u);
    WriteAt(0x8000, c.value, 500 + c.delay);
    EXPECT_EQ(Mmc1ShiftCount, c.shiftCount);
    EXPECT_EQ(Mmc1LastResetTime, c.lastReset);
    Mmc1LastResetTime = 0;
    Mmc1ShiftCount = 0;
    Mmc1Shift = 0;
  }
  CloseGame();
}

TEST(Mmc1, ResetWriteResyncsOnlyPrg) {
  LoadNumbered(1, 16, 16);
  uint32_t t = 100;
  Serial(0x8000, 0x12, &t);  // 4 KB CHR, 32 KB PRG, vertical
  Serial(0xA000, 3, &t);
  Serial(0xC000, 5, &t);
  Serial(0xE000, 4, &t);
  ASSERT_EQ(PrgAt(0x8000), 8);
  ASSERT_EQ(PrgAt(0xC000), 10);
  ASSERT_EQ(ChrAt(0), 12);
  ASSERT_EQ(ChrAt(4), 20);
  // Moved behind the chip's back: a mirroring or CHR sync would put them back.
  SetMirroring(MirrorSingleHigh);
  SetChrBank1k(0x0000, 7);
  WriteAt(0x8000, 0x80, t + 2);
  EXPECT_EQ(Mmc1Regs[0], 0x1E);
  EXPECT_EQ(PrgAt(0x8000), 8);   // last bank fixed now: $8000 = PRG 4
  EXPECT_EQ(PrgAt(0xC000), 30);  // ... and $C000 the last bank
  EXPECT_EQ(ChrAt(0), 7);
  EXPECT_EQ(Screen(), 1);
  CloseGame();
}

TEST(Mmc1, PrgModesAndTheOuterBit) {
  struct Case {
    uint8_t control, chr0, prg;
    int bank8000, bankC000;  // 16 KB banks
  } const kCases[] = {
      {0x00, 0x00, 0x05, 4, 5},
      {0x04, 0x00, 0x05, 4, 5},
      {0x08, 0x00, 0x05, 0, 5},
      {0x0C, 0x00, 0x05, 5, 15},
      {0x00, 0x10, 0x05, 20, 21},
      {0x08, 0x10, 0x03, 16, 19},
      {0x0C, 0x10, 0x05, 21, 31},
      // PRG bit 4 disables the WRAM; it is no address line, so a 512 KB image stays put.
      {0x0C, 0x00, 0x15, 5, 15},
  };
  LoadNumbered(1, 32, 16);  // 512 KB PRG
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "control " << int(c.control) << " chr0 " << int(c.chr0) << " prg "
                                    << int(c.prg));
    uint32_t t = 100;
    Serial(0x8000, c.control, &t);
    Serial(0xA000, c.chr0, &t);
    Serial(0xE000, c.prg, &t);
    EXPECT_EQ(PrgAt(0x8000), 2 * c.bank8000);
    EXPECT_EQ(PrgAt(0xBFFF), 2 * c.bank8000 + 1);
    EXPECT_EQ(PrgAt(0xC000), 2 * c.bankC000);
  }
  CloseGame();
}

TEST(Mmc1, MirroringAndChrModes) {
  LoadNumbered(1, 16, 16);
  uint32_t t = 100;
  const int kScreens[4] = {0, 1, -1, -1};
  for (uint8_t mode = 0; mode < 4; mode++) {
    Serial(0x8000, uint8_t(0x0C | mode), &t);
    EXPECT_EQ(Screen(), kScreens[mode]) << int(mode);
  }
  EXPECT_EQ(NametablePages[1], NametableRam);  // 3: horizontal, pages 0 and 1 share bank 0
  Serial(0xA000, 7, &t);                       // 8 KB mode: CHR 0 >> 1 = 8 KB bank 3
  Serial(0xC000, 2, &t);                       // ignored in 8 KB mode
  EXPECT_EQ(ChrAt(0), 24);
  EXPECT_EQ(ChrAt(7), 31);
  Serial(0x8000, 0x1C, &t);  // 4 KB mode: 7 and 2
  EXPECT_EQ(ChrAt(0), 28);
  EXPECT_EQ(ChrAt(4), 8);
  CloseGame();
}

// PRG bit 4 disables the WRAM, except on iNES 155, whose WRAM has no such input.
TEST(Mmc1, WramDisableBit) {
  for (int mapper : {1, 155}) {
    SCOPED_TRACE(mapper);
    LoadNumbered(mapper, 16, 16);
    mmc_test::Write(0x6123, 0x5A);
    uint32_t t = 100;
    Serial(0xE000, 0x10, &t);
    Cpu.dataBus = 0xC3;
    EXPECT_EQ(rom_harness::Peek(0x6123), mapper == 155 ? 0x5A : 0xC3);
    mmc_test::Write(0x6123, 0x77);
    Serial(0xE000, 0x00, &t);
    EXPECT_EQ(rom_harness::Peek(0x6123), mapper == 155 ? 0x77 : 0x5A);
    CloseGame();
  }
}

// SOROM-type WRAM (two 8 KB pages, chosen by CHR 0) on iNES 1 by CRC: the battery file
// holds only the second page, and the first starts cleared at every power.
TEST(Mmc1, TwoPageWramKeepsOnlyTheSecondInTheBatteryFile) {
  std::string dir = driver_double::BaseDir() + "/mmc1_battery";
  std::filesystem::remove_all(dir);
  SetBaseDir(dir.c_str());
  LoadNumbered(1, 16, 0, 0x02, 0xC6182024, "twopage.nes");
  EXPECT_NE(
      rom_harness::JoinedLog().find(" >8KB external WRAM present.  Use UNIF if you hack the ROM image.\n"),
      std::string::npos);
  ASSERT_EQ(Mmc1WramFlags, Mmc1HasWram | Mmc1WramBattery | Mmc1Wram16k);
  EXPECT_EQ(InesCartridge.batteryData[0], Mmc1Wram + 8192);
  EXPECT_EQ(InesCartridge.batterySize[0], 8192u);
  uint32_t t = 100;
  Serial(0x8000, 0x1C, &t);  // 4 KB CHR mode: page = CHR 0 bit 4
  mmc_test::Write(0x6000, 0x11);
  Serial(0xA000, 0x10, &t);
  mmc_test::Write(0x6000, 0x22);
  EXPECT_EQ(Mmc1Wram[0], 0x11);
  EXPECT_EQ(Mmc1Wram[8192], 0x22);
  CloseGame();
  std::vector<uint8_t> sav = test_roms::ReadFile(dir + "/sav/twopage.sav");
  ASSERT_EQ(sav.size(), 8192u);
  EXPECT_EQ(sav[0], 0x22);

  LoadNumbered(1, 16, 0, 0x02, 0xC6182024, "twopage.nes");
  EXPECT_EQ(Mmc1Wram[0], 0x00);
  EXPECT_EQ(Mmc1Wram[8192], 0x22);
  CloseGame();
  SetBaseDir(driver_double::BaseDir().c_str());
}

// UNIF boards without CHR ROM: the loader's CHR RAM when it made one (nothing more is
// registered), else the chip's own 8 KB saved as "CHRR".
TEST(Mmc1, ChrRamOfTheLoaderOrItsOwn) {
  for (BoardInit init : {InitBoardSNROM, InitBoardSGROM, InitBoardSOROM}) {
    for (bool loaderRam : {true, false}) {
      SCOPED_TRACE(loaderRam);
      mmc_test::UnifBoard board;
      board.Start(init, 256 * 1024, 0, loaderRam);
      std::vector<std::string> tags = mmc_test::ExtraTags();
      EXPECT_EQ(std::count(tags.begin(), tags.end(), "CHRR"), 1);
      uint8_t* ram = loaderRam ? board.chrRam.data() : Mmc1ChrRam;
      EXPECT_EQ(Mmc1ChrRam == nullptr, loaderRam);
      ASSERT_NE(ram, nullptr);
      EXPECT_EQ(ChrChipData[0], ram);
      EXPECT_EQ(ChrPages[1] + 0x400, ram + 0x400);
      EXPECT_EQ(ChrPageIsRam, 0xFF);
      mmc_test::ExpectUniqueTags("UNIF MMC1");
      board.Stop();
    }
  }
}

// iNES 105 takes the last value the CHR sync hands over: in 8 KB CHR mode that is CHR 0
// OR 1. The timer runs while its bit 4 is clear and fires at exactly 570,425,344 cycles;
// setting the bit holds it in reset and acknowledges the IRQ.
TEST(Mmc1, Mapper105TimerFiresAtTheSwitchSetting) {
  LoadNumbered(105, 16, 0);
  ASSERT_NE(CpuCycleHook, nullptr);
  uint32_t t = 100;
  Serial(0x8000, 0x0C, &t);  // 8 KB CHR mode
  Serial(0xA000, 0x10, &t);  // timer held in reset
  Cpu.interruptRequests = 0;
  CpuCycleHook(1000000000);
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  Serial(0xA000, 0x00, &t);  // running from 0
  CpuCycleHook(570425340);
  CpuCycleHook(3);
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  CpuCycleHook(1);
  EXPECT_NE(Cpu.interruptRequests & IrqBoard, 0);
  Serial(0xA000, 0x10, &t);
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  CloseGame();
}

// iNES 105 banking: bit 3 of CHR 0 picks a 32 KB bank of the first 128 KB ((CHR 0 >> 1) & 3)
// or MMC1 banking inside the second 128 KB.
TEST(Mmc1, Mapper105Banking) {
  LoadNumbered(105, 16, 0);
  EXPECT_EQ(PrgAt(0x8000), 0);
  EXPECT_EQ(PrgAt(0xE000), 3);
  uint32_t t = 100;
  Serial(0x8000, 0x0C, &t);  // 8 KB CHR mode, so CHR 0 is the value that counts
  Serial(0xA000, 0x04, &t);  // 32 KB bank 2
  EXPECT_EQ(PrgAt(0x8000), 8);
  EXPECT_EQ(PrgAt(0xE000), 11);
  Serial(0xE000, 0x03, &t);
  Serial(0xA000, 0x08, &t);  // MMC1 mode, last bank fixed: 8 + 3 and 8 + 7
  EXPECT_EQ(PrgAt(0x8000), 22);
  EXPECT_EQ(PrgAt(0xC000), 30);
  CloseGame();
}

// The fixture resets the port with INC on a $FF byte: the write of $00 that follows in the
// same instruction must be dropped (see the fixture's own notes for the three outcomes).
TEST(Mmc1, ReadModifyWriteOnThePortTakesOnlyTheReset) {
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("mmc1_rmw.nes")), nullptr);
  rom_harness::RunFrames(4);
  ASSERT_EQ(RAM[0x11], 0xA5);
  EXPECT_EQ(RAM[0x10], 1);
  EXPECT_EQ(Mmc1Regs[3], 1);
  CloseGame();
}

}  // namespace
