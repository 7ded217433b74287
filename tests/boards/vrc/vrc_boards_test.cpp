// Register writes of the VRC2/VRC4, VRC6 and FME-07 boards on images whose every bank holds
// its own number: which PRG and CHR banks and which mirroring the writes leave.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/machine/machine.h"
#include "vrc_support.h"

namespace {

using vrc_test::ChrBanks;
using vrc_test::LoadNumbered;
using vrc_test::Mirroring;
using vrc_test::PrgBanks;
using vrc_test::Write;

const std::vector<int> kPrgPower = {0, 1, 14, 15};
const std::vector<int> kChrPower = {0, 1, 2, 3, 4, 5, 6, 7};

struct WriteCase {
  const char* what;
  int mapper;
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  std::vector<int> prg, chr;
  char mirroring;  // of a horizontal header
};

TEST(VrcBoards, RegisterWriteTable) {
  const WriteCase kCases[] = {
      // iNES 21: A6/A7 act as A1/A2.
      {"21 PRG", 21, {{0x8000, 5}, {0xA000, 6}}, {5, 6, 14, 15}, kChrPower, 'H'},
      {"21 swap mode exchanges at once", 21, {{0x8000, 5}, {0x9002, 2}}, {14, 1, 5, 15}, kChrPower, 'H'},
      {"21 swap: 0x8000 then maps at 0xC000", 21, {{0x9004, 2}, {0x8000, 9}}, {14, 1, 9, 15}, kChrPower, 'H'},
      {"21 same bit 1 again changes nothing", 21, {{0x9006, 2}, {0x9002, 3}}, {14, 1, 0, 15}, kChrPower, 'H'},
      {"21 A7 as A2 (mode)", 21, {{0x9080, 2}}, {14, 1, 0, 15}, kChrPower, 'H'},
      {"21 CHR nibbles, A6/A7 folded",
       21,
       {{0xB000, 5}, {0xB040, 1}, {0xB080, 3}, {0xE0C0, 7}},
       kPrgPower,
       {21, 3, 2, 3, 4, 5, 6, 112},
       'H'},
      {"21 mirroring 0xFF: one screen high", 21, {{0x9000, 0xFF}}, kPrgPower, kChrPower, '1'},
      {"21 mirroring 0: vertical", 21, {{0x9000, 0}}, kPrgPower, kChrPower, 'V'},
      // iNES 22: no swap mode, CHR register shifted right by one.
      {"22 PRG, no swap mode", 22, {{0x9002, 0}, {0x8000, 3}, {0xAFFF, 4}}, {3, 4, 14, 15}, kChrPower, 'V'},
      {"22 mirroring anywhere in 0x9000", 22, {{0x9FFF, 2}}, kPrgPower, kChrPower, '0'},
      {"22 CHR 0x15 selects 0x0A",
       22,
       {{0xB000, 5}, {0xB002, 1}, {0xB001, 6}},
       kPrgPower,
       {10, 3, 2, 3, 4, 5, 6, 7},
       'H'},
      {"22 has no IRQ registers", 22, {{0xF000, 5}, {0xF002, 2}}, kPrgPower, kChrPower, 'H'},
      // iNES 23: A2/A4/A6 act as A0, A3/A5/A7 as A1.
      {"23 mirroring ignores 0xFF", 23, {{0x9000, 0xFF}}, kPrgPower, kChrPower, 'H'},
      {"23 mirroring 3", 23, {{0x9000, 3}}, kPrgPower, kChrPower, '1'},
      {"23 mode at 0x9008 (A3 as A1)", 23, {{0x9008, 2}}, {14, 1, 0, 15}, kChrPower, 'H'},
      {"23 CHR: s = A1, h = A0",
       23,
       {{0xB000, 5}, {0xB001, 1}, {0xB002, 3}, {0xD004, 2}, {0xD080, 9}},
       kPrgPower,
       {21, 3, 2, 3, 32, 9, 6, 7},
       'H'},
      // iNES 25: A2 acts as A0, A3 as A1; the mode register is 0x9001 only.
      {"25 mode at 0x9004 (A2 as A0)", 25, {{0x9004, 2}}, {14, 1, 0, 15}, kChrPower, 'H'},
      {"25 0x9002 is no mode register", 25, {{0x9002, 2}}, kPrgPower, kChrPower, 'H'},
      {"25 mirroring 0xFF: one screen high", 25, {{0x9000, 0xFF}}, kPrgPower, kChrPower, '1'},
      {"25 CHR: s = A0, h = A1",
       25,
       {{0xC000, 5}, {0xC008, 1}, {0xC001, 3}},
       kPrgPower,
       {0, 1, 21, 3, 4, 5, 6, 7},
       'H'},
      // iNES 27: no exchange on the mode write; its own mirroring.
      {"27 mode seen only by later 0x8000 writes",
       27,
       {{0x8000, 5}, {0x9002, 2}, {0x8000, 6}},
       {5, 1, 6, 15},
       kChrPower,
       'H'},
      {"27 0x8001 is no PRG register", 27, {{0x8001, 5}, {0xA001, 5}}, kPrgPower, kChrPower, 'H'},
      {"27 mirroring 1: horizontal", 27, {{0x9000, 0}, {0x9000, 1}}, kPrgPower, kChrPower, 'H'},
      {"27 mirroring 1 leaves swap mode off", 27, {{0x9000, 1}, {0x8000, 4}}, {4, 1, 14, 15}, kChrPower, 'H'},
      {"27 mirroring 2 also sets swap mode", 27, {{0x9000, 2}, {0x8000, 4}}, {0, 1, 4, 15}, kChrPower, '0'},
      {"27 mirroring 3", 27, {{0x9000, 3}, {0x8000, 4}}, {0, 1, 4, 15}, kChrPower, '1'},
      {"27 CHR, 0xE004 and up ignored",
       27,
       {{0xB000, 5}, {0xB001, 0x01}, {0xB002, 3}, {0xE004, 9}, {0xE00F, 9}, {0xE003, 1}},
       kPrgPower,
       {21, 3, 2, 3, 4, 5, 6, 16},
       'H'},
      // iNES 24 and 26 (A0 and A1 exchanged).
      {"24 PRG 16 KB and 8 KB", 24, {{0x8000, 3}, {0xC000, 9}}, {6, 7, 9, 15}, kChrPower, 'H'},
      {"24 PRG registers at 0x8000 and 0xC000 only",
       24,
       {{0x8001, 3}, {0x8002, 3}, {0x8003, 3}, {0xC001, 9}, {0xC002, 9}, {0xC003, 9}},
       kPrgPower,
       kChrPower,
       'H'},
      {"26 PRG registers at 0x8000 and 0xC000 only",
       26,
       {{0x8001, 3}, {0xC002, 9}},
       kPrgPower,
       kChrPower,
       'H'},
      {"24 CHR", 24, {{0xD001, 0x21}, {0xE003, 0x44}}, kPrgPower, {0, 33, 2, 3, 4, 5, 6, 68}, 'H'},
      {"24 mirroring 0x24: horizontal", 24, {{0xB003, 0}, {0xB003, 0x24}}, kPrgPower, kChrPower, 'H'},
      {"24 mirroring 0x25 changes nothing", 24, {{0xB003, 0}, {0xB003, 0x25}}, kPrgPower, kChrPower, 'V'},
      {"24 mirroring 8 and 0x0C", 24, {{0xB003, 8}}, kPrgPower, kChrPower, '0'},
      {"24 mirroring 0x0C", 24, {{0xB003, 0x0C}}, kPrgPower, kChrPower, '1'},
      {"26 CHR lines exchanged",
       26,
       {{0xD001, 0x21}, {0xE002, 0x44}},
       kPrgPower,
       {0, 1, 33, 3, 4, 0x44, 6, 7},
       'H'},
      {"26 mirroring stays at 0xB003", 26, {{0xB003, 0x08}}, kPrgPower, kChrPower, '0'},
      // iNES 69: command then parameter.
      {"69 PRG",
       69,
       {{0x8000, 9}, {0xA000, 3}, {0x8000, 10}, {0xA000, 4}, {0x8000, 11}, {0xBFFF, 5}},
       {3, 4, 5, 15},
       kChrPower,
       'H'},
      {"69 CHR",
       69,
       {{0x8000, 0}, {0xA000, 0x30}, {0x9FFF, 7}, {0xA000, 0x31}},
       kPrgPower,
       {0x30, 1, 2, 3, 4, 5, 6, 0x31},
       'H'},
      {"69 command keeps only 4 bits (0x1C = 12)",
       69,
       {{0x8000, 0x1C}, {0xA000, 0}},
       kPrgPower,
       kChrPower,
       'V'},
      {"69 mirroring 2", 69, {{0x8000, 12}, {0xA000, 2}}, kPrgPower, kChrPower, '0'},
      {"69 mirroring 3", 69, {{0x8000, 12}, {0xA000, 3}}, kPrgPower, kChrPower, '1'},
  };
  for (const WriteCase& c : kCases) {
    LoadNumbered(c.mapper);
    for (const auto& [address, value] : c.writes) Write(address, value);
    EXPECT_EQ(PrgBanks(), c.prg) << c.what;
    EXPECT_EQ(ChrBanks(), c.chr) << c.what;
    EXPECT_EQ(Mirroring(), c.mirroring) << c.what;
  }
  CloseGame();
}

TEST(VrcBoards, Mapper27KeepsTwelveBitChrRegisters) {
  LoadNumbered(27, 8, 64);  // 512 KB CHR: 512 banks
  Write(0xD000, 0x05);
  Write(0xD001, 0x12);  // the whole byte becomes bits 4-11: 0x125
  EXPECT_EQ(InesChrBanks[4], 0x125);
  Write(0xD000, 0x0F);  // the low write keeps bits 4-11
  EXPECT_EQ(InesChrBanks[4], 0x12F);
  EXPECT_EQ(ChrBanks()[4], 0x2F);  // bank 0x12F's low 8 bits
  CloseGame();
}

TEST(VrcBoards, Vrc6RoutesSoundAddresses) {
  LoadNumbered(24);
  Write(0x9010, 0x3A);  // address lines 2-11 are not decoded: pulse 1 register 0
  Write(0xB002, 0x81);
  Write(0xB012, 0x55);  // beyond 0xB002: no sawtooth register (and no board register)
  EXPECT_EQ(InesMapperBytes[8], 0x3A);
  EXPECT_EQ(InesMapperBytes[18], 0x81);
  LoadNumbered(26);
  Write(0x9001, 0x8F);  // lines exchanged: pulse 1 register 2
  Write(0x9002, 0x34);  // register 1
  EXPECT_EQ(InesMapperBytes[10], 0x8F);
  EXPECT_EQ(InesMapperBytes[9], 0x34);
  CloseGame();
}

TEST(VrcBoards, Fme07WorkRamWindow) {
  LoadNumbered(69);
  GameMemBlock[0x10] = 0x5A;                   // the work RAM (PRG chip 16 and the iNES work RAM alike)
  EXPECT_EQ(rom_harness::Peek(0x6010), 0x5A);  // power: the iNES work RAM, read-only
  Write(0x6010, 0x11);
  EXPECT_EQ(GameMemBlock[0x10], 0x5A);
  Write(0x8000, 8);
  Write(0xA000, 0x05);  // ROM bank 5
  EXPECT_EQ(rom_harness::Peek(0x6000), 5);
  Write(0xA000, 0x40);  // RAM selected, disabled: open bus, writes ignored
  Cpu.dataBus = 0xA7;
  EXPECT_EQ(ReadHandlers[0x6010](0x6010), 0xA7);
  Write(0x6010, 0x22);
  EXPECT_EQ(GameMemBlock[0x10], 0x5A);
  Write(0xA000, 0xC0);  // the work RAM, writable
  EXPECT_EQ(ReadHandlers[0x6010](0x6010), 0x5A);
  Write(0x6010, 0x33);
  EXPECT_EQ(GameMemBlock[0x10], 0x33);
  EXPECT_EQ(ReadHandlers[0x6010](0x6010), 0x33);
  CloseGame();
}

// Old-style inits run at every power-on: the same handlers and records, no doubled ones.
TEST(VrcBoards, PowerCyclesKeepOneSetOfHandlersAndRecords) {
  for (int mapper : {21, 22, 23, 24, 25, 26, 27, 69}) {
    LoadNumbered(mapper);
    WriteHandler handler = WriteHandlers[0x8000];
    PowerUpConsole();
    PowerUpConsole();
    EXPECT_EQ(WriteHandlers[0x8000], handler) << mapper;
    EXPECT_EQ(PrgBanks(), kPrgPower) << mapper;
  }
  CloseGame();
}

}  // namespace
