// MMC3: power-up banks, the command and data registers, the IRQ counter driven by direct
// scanline-hook calls, the CRC rows that clock twice, the $A001 frame-counter write, HKROM's
// 1 KB WRAM, CHR RAM from the loader, and the record tags of every board of the family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/apu/apu.h"
#include "core/cartridge/board_hooks.h"
#include "core/loaders/ines.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "mmc_support.h"

namespace {

using mmc_test::ChrAt;
using mmc_test::LoadNumbered;
using mmc_test::PrgAt;
using mmc_test::Write;

std::vector<int> ChrBanks() {
  std::vector<int> banks;
  for (int i = 0; i < 8; i++) banks.push_back(ChrAt(i));
  return banks;
}
std::vector<int> PrgBanks() { return {PrgAt(0x8000), PrgAt(0xA000), PrgAt(0xC000), PrgAt(0xE000)}; }

TEST(Mmc3, PowerBanksAndVerticalMirroringOnUnif) {
  mmc_test::UnifBoard board;
  board.Start(InitBoardTLROM, 128 * 1024, 128 * 1024);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 14, 15}));
  EXPECT_EQ(ChrBanks(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(NametablePages[1], NametableRam + 1024);  // vertical
  board.Stop();
}

// iNES 4 ends its power with the header's mirroring instead.
TEST(Mmc3, Mapper4PowerKeepsTheHeaderMirroring) {
  LoadNumbered(4, 8, 16);  // horizontal header
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 14, 15}));
  EXPECT_EQ(NametablePages[1], NametableRam);
  EXPECT_EQ(Mmc3Mirroring, 1);
  Write(0xA000, 0);
  EXPECT_EQ(NametablePages[1], NametableRam + 1024);
  CloseGame();
}

TEST(Mmc3, DataRegisterTable) {
  struct Case {
    uint8_t command, value;
    std::vector<int> prg, chr;
  } const kCases[] = {
      {0x00, 0x0B, {0, 1, 14, 15}, {10, 11, 2, 3, 4, 5, 6, 7}},  // R0: 2 KB, low bit ignored
      {0x01, 0x21, {0, 1, 14, 15}, {0, 1, 32, 33, 4, 5, 6, 7}},
      {0x02, 0x41, {0, 1, 14, 15}, {0, 1, 2, 3, 65, 5, 6, 7}},
      {0x05, 0x7F, {0, 1, 14, 15}, {0, 1, 2, 3, 4, 5, 6, 127}},
      {0x06, 0x09, {9, 1, 14, 15}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {0x46, 0x09, {14, 1, 9, 15}, {0, 1, 2, 3, 4, 5, 6, 7}},    // PRG swap: R6 at $C000
      {0x07, 0x13, {0, 3, 14, 15}, {0, 1, 2, 3, 4, 5, 6, 7}},    // 0x13 AND 0x3F, masked to 16
      {0x80, 0x0B, {0, 1, 14, 15}, {4, 5, 6, 7, 10, 11, 2, 3}},  // CHR swap: R0 at $1000
      {0x84, 0x31, {0, 1, 14, 15}, {4, 5, 49, 7, 0, 1, 2, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "command " << int(c.command) << " value " << int(c.value));
    LoadNumbered(4, 8, 16);
    Write(0x8000, c.command);
    Write(0x8001, c.value);
    EXPECT_EQ(PrgBanks(), c.prg);
    EXPECT_EQ(ChrBanks(), c.chr);
  }
  CloseGame();
}

// A command write re-maps only the half whose swap bit changed.
TEST(Mmc3, CommandWriteRemapsOnlyWhatItsSwapBitsChange) {
  LoadNumbered(4, 8, 16);
  // Moved behind the chip's back, so a re-map shows.
  SetPrgBank8k(0x8000, 5);
  SetChrBank1k(0x0000, 20);
  Write(0x8000, 0x00);  // the same command: nothing
  EXPECT_EQ(PrgAt(0x8000), 5);
  EXPECT_EQ(ChrAt(0), 20);
  Write(0x8000, 0x80);  // CHR swap only
  EXPECT_EQ(PrgAt(0x8000), 5);
  EXPECT_EQ(ChrBanks(), (std::vector<int>{4, 5, 6, 7, 0, 1, 2, 3}));
  SetChrBank1k(0x0000, 20);
  Write(0x8000, 0xC0);  // PRG swap only
  EXPECT_EQ(PrgBanks(), (std::vector<int>{14, 1, 0, 15}));
  EXPECT_EQ(ChrAt(0), 20);
  CloseGame();
}

// The counter by direct clocks: IRQ raised at the clocks listed (each acknowledged at once by
// the test, so that the next one shows).
TEST(Mmc3, IrqCounterByClocks) {
  struct Case {
    uint8_t latch;
    int clocks;
    std::vector<int> fired;
  } const kCases[] = {
      {3, 10, {4, 8}},  // latch N: the clock N + 1 after the reload, then every N + 1
      {1, 6, {2, 4, 6}},
      {0, 4, {1, 2, 3, 4}},  // latch 0: every clock
      {255, 300, {256}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.latch));
    LoadNumbered(4, 8, 16);
    Write(0xC000, c.latch);
    Write(0xC001, 0);
    Write(0xE001, 0);
    std::vector<int> fired;
    for (int clock = 1; clock <= c.clocks; clock++) {
      ScanlineHook();
      if (Cpu.interruptRequests & IrqBoard) fired.push_back(clock);
      ClearIrq(IrqBoard);
    }
    EXPECT_EQ(fired, c.fired);
  }
  CloseGame();
}

TEST(Mmc3, IrqAcknowledgeDisableAndReload) {
  LoadNumbered(4, 8, 16);
  Write(0xC000, 0);
  Write(0xE001, 0);
  ScanlineHook();
  ASSERT_NE(Cpu.interruptRequests & IrqBoard, 0);
  Write(0xE000, 0);  // acknowledges and disables
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  ScanlineHook();
  ScanlineHook();
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  Write(0xE001, 0);
  ScanlineHook();
  EXPECT_NE(Cpu.interruptRequests & IrqBoard, 0);
  ClearIrq(IrqBoard);

  // The reload flag reloads at the next clock even with the counter above 0.
  Write(0xC000, 5);
  Write(0xC001, 0);
  ScanlineHook();
  ScanlineHook();
  ASSERT_EQ(Mmc3IrqCounter, 4);
  Write(0xC000, 1);
  Write(0xC001, 0);
  ScanlineHook();
  EXPECT_EQ(Mmc3IrqCounter, 1);
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  ScanlineHook();
  EXPECT_NE(Cpu.interruptRequests & IrqBoard, 0);
  CloseGame();
}

// Four games, known by CRC, need a second clock on line 238 (three) or on the pre-render
// line, where the line number reads 240 (one).
TEST(Mmc3, CrcRowsClockTwice) {
  struct Case {
    uint32_t crc;
    int line238, line240;  // clocks on those lines
  } const kCases[] = {
      {0x5104833E, 2, 1}, {0x5A6860F1, 2, 1}, {0xAE280E20, 2, 1}, {0xFCD772EB, 1, 2}, {0x12345678, 1, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.crc);
    LoadNumbered(4, 8, 16, 0, c.crc);
    ASSERT_EQ(InesCrc32, c.crc);
    ASSERT_EQ(InesMapperNumber, 4);
    for (int line : {237, 238, 239, 240}) {
      Mmc3IrqLatch = 100;
      Mmc3IrqCounter = 50;
      Mmc3IrqReload = 0;
      CurrentScanline = line;
      ScanlineHook();
      int expected = line == 238 ? c.line238 : (line == 240 ? c.line240 : 1);
      EXPECT_EQ(50 - Mmc3IrqCounter, expected) << "line " << line;
    }
  }
  CloseGame();
}

TEST(Mmc3, A001AlsoInhibitsTheFrameIrq) {
  LoadNumbered(4, 8, 16);
  WriteApuFrameCounter(0x4017, 0x00);
  RaiseIrq(IrqFrameCounter);
  for (uint8_t value : {0x00, 0x80, 0xFF}) {
    Write(0xA001, value);
    EXPECT_EQ(Mmc3WramControl, value);
    EXPECT_EQ(FrameMode, 1);  // four-step, IRQ inhibited
    EXPECT_EQ(Cpu.interruptRequests & IrqFrameCounter, 0);
    // The WRAM stays enabled whatever the value.
    Write(0x6010, value);
    EXPECT_EQ(rom_harness::Peek(0x6010), value);
  }
  CloseGame();
}

// The Low-G-Man images run without WRAM: nothing answers at $6000.
TEST(Mmc3, LowGManRowsHaveNoWram) {
  LoadNumbered(4, 8, 16, 0, 0x93991433);
  EXPECT_NE(rom_harness::JoinedLog().find("Low-G-Man can not work normally in the iNES format.\n"),
            std::string::npos);
  EXPECT_EQ(Mmc3Wram, nullptr);
  Cpu.dataBus = 0x5C;
  EXPECT_EQ(rom_harness::Peek(0x6000), 0x5C);
  CloseGame();
}

TEST(Mmc3, HkromWramRepeatsEveryKilobyteAt7000) {
  mmc_test::UnifBoard board;
  board.Start(InitBoardHKROM, 512 * 1024, 512 * 1024);
  Write(0x7005, 0x42);
  for (uint16_t alias : {0x7005, 0x7405, 0x7805, 0x7C05}) EXPECT_EQ(rom_harness::Peek(alias), 0x42) << alias;
  Cpu.dataBus = 0x99;
  EXPECT_EQ(rom_harness::Peek(0x6005), 0x99);
  Write(0x6005, 0x11);
  EXPECT_EQ(rom_harness::Peek(0x7005), 0x42);
  board.Stop();
}

// With CHR RAM from the loader the CHR registers change nothing the picture unit sees.
TEST(Mmc3, LoaderChrRamStaysLinear) {
  LoadNumbered(4, 8, 0);
  ASSERT_NE(ChrRamBuffer, nullptr);
  for (uint8_t reg = 0; reg < 6; reg++) {
    Write(0x8000, reg);
    Write(0x8001, 0x35);
  }
  Write(0x8000, 0x80);
  for (int page = 0; page < 8; page++) EXPECT_EQ(ChrPages[page] + page * 1024, ChrRamBuffer + page * 1024);
  EXPECT_EQ(ChrPageIsRam, 0xFF);
  CloseGame();
}

// Soft reset: banks and IRQ registers to the defaults, mirroring and reload flag kept.
TEST(Mmc3, SoftResetRestoresBanksKeepsMirroring) {
  LoadNumbered(4, 8, 16);
  Write(0x8000, 0xC6);
  Write(0x8001, 3);
  Write(0xA000, 1);
  Write(0xC000, 9);
  Write(0xC001, 0);
  Write(0xE001, 0);
  ResetConsole();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 14, 15}));
  EXPECT_EQ(ChrBanks(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Mmc3IrqEnable, 0);
  EXPECT_EQ(Mmc3IrqLatch, 0);
  EXPECT_EQ(Mmc3IrqReload, 1);
  EXPECT_EQ(NametablePages[1], NametableRam);  // horizontal, as written
  CloseGame();
}

// Every UNIF row of both families started as the UNIF loader will: unique tags, sub-table
// included, with and without the loader's CHR RAM.
TEST(MmcTags, UnifRowsHaveUniqueTags) {
  const char* const kNames[] = {"HKROM", "SAROM",  "SBROM", "SCROM", "SEROM", "SGROM",  "SKROM",
                                "SLROM", "SL1ROM", "SNROM", "SOROM", "TGROM", "TR1ROM", "TEROM",
                                "TFROM", "TLROM",  "TKROM", "TSROM", "TVROM"};
  for (const char* name : kNames) {
    const UnifBoardEntry* e = UnifBoardTable;
    while (e->name != nullptr && std::string(e->name) != name) e++;
    ASSERT_NE(e->name, nullptr) << name << " missing from the UNIF table";
    for (bool chrRom : {true, false}) {
      SCOPED_TRACE(std::string(name) + (chrRom ? " CHR ROM" : " CHR RAM"));
      mmc_test::UnifBoard board;
      board.Start(e->init, 256 * 1024, chrRom ? 128 * 1024 : 0);
      mmc_test::ExpectUniqueTags(name);
      board.Stop();
    }
  }
}

// The iNES rows through the loader, also with CHR RAM and four-screen nametables, and after
// repeated power cycles; the board-table test does the same without looking into sub-tables.
TEST(MmcTags, InesRowsHaveUniqueTagsSubTablesIncluded) {
  for (int mapper : {1, 4, 105, 155}) {
    for (uint8_t chr : {uint8_t(0), uint8_t(2)}) {
      for (uint8_t flags : {uint8_t(0), uint8_t(0x0A)}) {
        SCOPED_TRACE(testing::Message()
                     << "mapper " << mapper << " chr " << int(chr) << " flags " << int(flags));
        LoadNumbered(mapper, 8, chr, flags);
        mmc_test::ExpectUniqueTags("iNES");
        size_t count = mmc_test::ExtraTags().size();
        PowerUpConsole();
        PowerUpConsole();
        EXPECT_EQ(mmc_test::ExtraTags().size(), count);
      }
    }
  }
  CloseGame();
}

}  // namespace
