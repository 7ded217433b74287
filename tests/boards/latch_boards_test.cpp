// Discrete latch boards and NROM: register writes on synthetic images whose every 8 KB PRG
// bank and 1 KB CHR bank is filled with its own number, so each read names the bank mapped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boards/latch/latch_core.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "support/rom_harness.h"

namespace {

using rom_harness::MakeInesHeader;
using rom_harness::NumberedBanks;
using rom_harness::Peek;
using rom_harness::WriteTempFile;

void LoadMapper(int mapper, uint8_t prgUnits, uint8_t chrUnits, uint8_t flags6 = 0) {
  std::string path = WriteTempFile(
      "latch.nes",
      {MakeInesHeader(prgUnits, chrUnits, uint8_t(((mapper & 15) << 4) | flags6), uint8_t(mapper & 0xF0)),
       NumberedBanks(prgUnits * 16384u, 8192), NumberedBanks(chrUnits * 8192u, 1024)});
  ASSERT_NE(rom_harness::Load(path), nullptr) << rom_harness::JoinedLog();
  ASSERT_TRUE(rom_harness::JoinedLog().find("not supported") == std::string::npos);
}

// CHR RAM has no numbers of its own: number its 1 KB pages after the load.
void NumberChrRam(uint32_t size) {
  for (uint32_t i = 0; i < size; i++) ChrRamBuffer[i] = uint8_t(i / 1024);
}

uint8_t Chr(int page) { return ChrPages[page][page * 1024]; }
int Screen() {  // -1 unless all four nametable pages show one bank
  for (int i = 1; i < 4; i++)
    if (NametablePages[i] != NametablePages[0]) return -1;
  return NametablePages[0] == NametableRam ? 0 : (NametablePages[0] == NametableRam + 1024 ? 1 : -1);
}

struct WriteCase {
  const char* board;
  int mapper;
  uint8_t prgUnits, chrUnits;
  uint16_t address;  // 0: no write, the power-on banks
  uint8_t value;
  int prg8000, prgC000;  // 8 KB bank numbers read at 0x8000 and 0xC000
  int chr0, chr4;        // 1 KB bank numbers at PPU 0x0000 and 0x1000
  int screen;            // one-screen bank, or -1 for the header's mirroring
};

TEST(LatchBoards, RegisterWriteTable) {
  const WriteCase kCases[] = {
      {"NROM-128 mirrors", 0, 1, 1, 0, 0, 0, 0, 0, 4, -1},
      {"NROM-256 ignores writes", 0, 2, 1, 0x8000, 0xFF, 0, 2, 0, 4, -1},
      {"CNROM", 3, 2, 4, 0x8000, 0x03, 0, 2, 24, 28, -1},
      {"CNROM uses two bits", 3, 2, 4, 0xFFFF, 0x07, 0, 2, 24, 28, -1},
      {"ANROM", 7, 8, 1, 0x8000, 0x12, 8, 10, 0, 4, 1},
      {"ANROM page low", 7, 8, 1, 0x9000, 0x03, 12, 14, 0, 4, 0},
      {"iNES 70", 70, 8, 8, 0x8000, 0x35, 6, 14, 40, 44, -1},
      {"iNES 152", 152, 8, 8, 0xC000, 0x95, 2, 14, 40, 44, 1},
      {"iNES 78", 78, 8, 8, 0x8000, 0x5B, 6, 14, 40, 44, 1},
      {"MHROM", 66, 8, 4, 0x8000, 0x21, 8, 10, 8, 12, -1},
      {"iNES 140 at 0x6000", 140, 8, 4, 0x6000, 0x21, 8, 10, 8, 12, -1},
      {"iNES 140 ignores ROM writes", 140, 8, 4, 0x8000, 0x21, 0, 2, 0, 4, -1},
      {"iNES 87 power: CHR 0x7F masked", 87, 2, 4, 0, 0, 0, 2, 24, 28, -1},
      {"iNES 87 from 0x6000", 87, 2, 4, 0x6000, 0x02, 0, 2, 8, 12, -1},
      {"iNES 11", 11, 8, 4, 0x8000, 0x31, 4, 6, 24, 28, -1},
      {"iNES 144 ignores 0x8000", 144, 8, 4, 0x8000, 0x31, 0, 2, 0, 4, -1},
      {"iNES 144 from 0x8001", 144, 8, 4, 0x8001, 0x31, 4, 6, 24, 28, -1},
      {"UNROM 32 KB: last is bank 1, 5 AND 1", 2, 2, 0, 0x8000, 0x05, 2, 2, 0, 4, -1},
      {"UNROM", 2, 8, 0, 0xC000, 0x06, 12, 14, 0, 4, -1},
      {"Sunsoft UNROM", 93, 8, 0, 0x8000, 0x30, 6, 14, 0, 4, -1},
      {"iNES 94", 94, 8, 0, 0x8000, 0x0C, 6, 14, 0, 4, -1},
      {"iNES 107 power: L = 0xFF", 107, 8, 8, 0, 0, 12, 14, 56, 60, -1},
      {"iNES 107", 107, 8, 8, 0x8000, 0x02, 4, 6, 16, 20, -1},
  };
  for (const WriteCase& c : kCases) {
    SCOPED_TRACE(c.board);
    LoadMapper(c.mapper, c.prgUnits, c.chrUnits);
    if (c.chrUnits == 0) NumberChrRam(8192);
    if (c.address != 0) WriteHandlers[c.address](c.address, c.value);
    EXPECT_EQ(Peek(0x8000), c.prg8000);
    EXPECT_EQ(Peek(0xC000), c.prgC000);
    EXPECT_EQ(Chr(0), c.chr0);
    EXPECT_EQ(Chr(4), c.chr4);
    if (c.screen >= 0) {
      EXPECT_EQ(Screen(), c.screen);
    } else {
      EXPECT_EQ(NametablePages[0], NametablePages[1]);  // the header's horizontal mirroring
      EXPECT_NE(NametablePages[0], NametablePages[2]);
    }
  }
  CloseGame();
}

TEST(LatchBoards, CpromSwitchesTheUpper4kOf16kChrRam) {
  LoadMapper(13, 2, 0);
  NumberChrRam(16384);
  WriteHandlers[0x8000](0x8000, 0x02);
  EXPECT_EQ(Chr(0), 0);
  EXPECT_EQ(Chr(4), 8);  // 4 KB bank 2
  WriteHandlers[0x8000](0x8000, 0x07);
  EXPECT_EQ(Chr(4), 12);  // L AND 3
  EXPECT_TRUE(ChrPageIsRam & 0x10);
  CloseGame();
}

// A state load restores only the latch; the restore hook maps every bank from it.
TEST(LatchBoards, RestoreRemapsFromTheLatch) {
  LoadMapper(78, 8, 8);
  WriteHandlers[0x8000](0x8000, 0x00);
  LatchValue = 0x5B;  // as a state file would leave it
  ASSERT_NE(StateRestoreHook, nullptr);
  StateRestoreHook(3);
  EXPECT_EQ(Peek(0x8000), 6);
  EXPECT_EQ(Chr(0), 40);
  EXPECT_EQ(Screen(), 1);
  CloseGame();
}

// Banks survive a soft reset (no reset callback); power-on starts from the initial value.
TEST(LatchBoards, ResetKeepsBanksPowerRestarts) {
  LoadMapper(2, 8, 0);
  WriteHandlers[0x8000](0x8000, 0x03);
  ResetConsole();
  EXPECT_EQ(Peek(0x8000), 6);
  PowerUpConsole();
  EXPECT_EQ(Peek(0x8000), 0);
  CloseGame();
}

}  // namespace
