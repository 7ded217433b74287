// MMC5 registers on numbered images: the four PRG modes with ROM and WRAM pages, the WRAM
// write protect and boards without WRAM, the CHR modes of both sets, name-table mapping and
// fill mode, ExRAM modes, the multiplier, the IRQ status read and the line counter.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "boards/board_inits.h"
#include "boards/mmc5/mmc5.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "cpu/cpu.h"
#include "mmc5_support.h"

namespace {

using mmc5_test::Peek;
using mmc5_test::Read;
using mmc5_test::UnifBoard;
using mmc5_test::Write;

// WRAM bank b holds 0xA0 + b, so a read tells the WRAM bank apart from ROM bank numbers.
void MarkWramBanks() {
  for (uint32_t b = 0; b * 0x2000 < Mmc5WramSize; b++)
    std::memset(Mmc5Wram + b * 0x2000, int(0xA0 + b), 0x2000);
}

std::vector<int> Windows() { return {Peek(0x8000), Peek(0xA000), Peek(0xC000), Peek(0xE000)}; }

struct PrgCase {
  uint8_t mode, p0, p1, p2, p3;
  std::vector<int> expected;  // $8000, $A000, $C000, $E000
  std::vector<int> isRom;
};

TEST(Mmc5Prg, ModesMapRomAndWramPages) {
  // 128 KB of ROM (16 banks) and the 32 KB of WRAM of EWROM (banks 0-3 for pages 0-3).
  const PrgCase kCases[] = {
      {0, 0x00, 0x85, 0x00, 0x00, {4, 5, 6, 7}, {1, 1, 1, 1}},  // P1 >> 2, bit 7 ignored
      {0, 0x00, 0x0F, 0x00, 0x00, {12, 13, 14, 15}, {1, 1, 1, 1}},
      {1, 0x00, 0x86, 0x00, 0x8B, {6, 7, 10, 11}, {1, 1, 1, 1}},
      {1, 0x00, 0x03, 0x00, 0xFF, {0xA2, 0xA3, 14, 15}, {0, 0, 1, 1}},  // RAM pages 2, 3
      {2, 0x00, 0x84, 0x89, 0x8C, {4, 5, 9, 12}, {1, 1, 1, 1}},
      {2, 0x00, 0x00, 0x01, 0x0D, {0xA0, 0xA1, 0xA1, 13}, {0, 0, 0, 1}},  // $E000 always ROM
      {3, 0x81, 0x03, 0x8A, 0x0D, {1, 0xA3, 10, 13}, {1, 0, 1, 1}},
      {3, 0x8F, 0x8E, 0x02, 0xFF, {15, 14, 0xA2, 15}, {1, 1, 0, 1}},
  };
  UnifBoard board;
  board.Start(InitBoardEWROM);
  MarkWramBanks();
  for (const PrgCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " P0-P3 " << int(c.p0) << " " << int(c.p1)
                                    << " " << int(c.p2) << " " << int(c.p3));
    Write(0x5114, c.p0);
    Write(0x5115, c.p1);
    Write(0x5116, c.p2);
    Write(0x5117, c.p3);
    Write(0x5100, c.mode);
    EXPECT_EQ(Windows(), c.expected);
    EXPECT_EQ(std::vector<int>(Mmc5PageIsRom, Mmc5PageIsRom + 4), c.isRom);
  }
  board.Stop();
}

TEST(Mmc5Prg, PowerShowsTheLastBankEverywhere) {
  mmc5_test::LoadMapper5(8, 16);
  EXPECT_EQ(Windows(), (std::vector<int>{15, 15, 15, 15}));
  EXPECT_EQ(Mmc5WramSize, 8192u);  // a game not in the list has 8 KB
  CloseGame();
}

TEST(Mmc5Prg, WramWritableOnlyWithProtectPairTwoOne) {
  const struct {
    uint8_t a, b;
    bool writable;
  } kPairs[] = {{2, 1, true},  {0xFE, 0xFD, true}, {1, 2, false},      {2, 0, false},
                {0, 1, false}, {3, 3, false},      {0xFF, 0xFF, false}};
  UnifBoard board;
  board.Start(InitBoardEKROM);
  Write(0x5113, 0);
  for (const auto& pair : kPairs) {
    SCOPED_TRACE(testing::Message() << "$5102 " << int(pair.a) << " $5103 " << int(pair.b));
    Write(0x6000, 0x11);  // whatever the previous pair allowed
    Write(0x5102, pair.a);
    Write(0x5103, pair.b);
    uint8_t before = Peek(0x6123);
    Write(0x6123, uint8_t(before + 1));
    EXPECT_EQ(Peek(0x6123), pair.writable ? uint8_t(before + 1) : before);
  }
  // ROM pages never take writes, also when unprotected.
  Write(0x5102, 2);
  Write(0x5103, 1);
  Write(0x5100, 3);
  Write(0x5114, 0x83);
  Write(0x8000, 0x77);
  EXPECT_EQ(Peek(0x8000), 3);
  // A RAM-selected page writes into the WRAM bank it shows.
  Write(0x5114, 0x00);
  Write(0x8010, 0x5A);
  EXPECT_EQ(Mmc5Wram[0x10], 0x5A);
  EXPECT_EQ(Peek(0x6010), 0x5A);  // the same 8 KB
  board.Stop();
}

TEST(Mmc5Prg, BoardsWithoutWramBehindAPageReadOpenBus) {
  UnifBoard board;
  board.Start(InitBoardELROM);
  Cpu.dataBus = 0x5C;
  Write(0x5113, 0);
  EXPECT_EQ(Peek(0x6000), 0x5C);
  EXPECT_EQ(Read(0x7FFF), 0x5C);
  Write(0x5100, 3);
  Write(0x5115, 0x02);  // RAM page at $A000
  EXPECT_EQ(Peek(0xA000), 0x5C);
  Write(0x5102, 2);
  Write(0x5103, 1);
  Write(0xA000, 0x12);  // dropped, nothing to write into
  EXPECT_EQ(Peek(0xA000), 0x5C);
  board.Stop();

  // EKROM has 8 KB: pages 4-7 have no WRAM behind them.
  board.Start(InitBoardEKROM);
  Cpu.dataBus = 0x3E;
  Write(0x5113, 4);
  EXPECT_EQ(Peek(0x6000), 0x3E);
  Write(0x5113, 3);
  EXPECT_EQ(Peek(0x6000), 0x00);  // bank 0, cleared at load
  board.Stop();
}

TEST(Mmc5Prg, WramSizeOfMapper5FromTheCrcList) {
  EXPECT_EQ(Mapper5_WramKbByCrc(0x12345678), 8);
  EXPECT_EQ(Mapper5_WramKbByCrc(0x9C18762B), 16);
  EXPECT_EQ(Mapper5_WramKbByCrc(0x184C2124), 32);
  mmc5_test::LoadMapper5(8, 16, 2, 0xF540677B);  // battery, 32 KB game
  EXPECT_EQ(Mmc5WramSize, 32768u);
  EXPECT_NE(
      rom_harness::JoinedLog().find(" >8KB external WRAM present.  Use UNIF if you hack the ROM image.\n"),
      std::string::npos);
  CloseGame();
}

TEST(Mmc5Prg, BatteryAreaKeepsEightKbOfSixteen) {
  UnifBoard board;
  board.Start(InitBoardETROM, 128 * 1024, 128 * 1024, 1);
  EXPECT_EQ(board.info.batteryData[0], Mmc5Wram);
  EXPECT_EQ(board.info.batterySize[0], 8192u);
  board.Stop();
  board.Start(InitBoardEWROM, 128 * 1024, 128 * 1024, 1);
  EXPECT_EQ(board.info.batterySize[0], 32768u);
  board.Stop();
  board.Start(InitBoardELROM, 128 * 1024, 128 * 1024, 1);
  EXPECT_EQ(board.info.batteryData[0], nullptr);
  board.Stop();
}

// ---- CHR ----------------------------------------------------------------------------------

std::vector<int> PagesOf(uint8_t* const* pages) {
  std::vector<int> banks;
  for (int i = 0; i < 8; i++) banks.push_back(pages[i][i * 1024 + 5]);
  return banks;
}

struct ChrCase {
  uint8_t mode;
  uint8_t a[8], b[4];
  std::vector<int> sprites, background;
};

TEST(Mmc5Chr, ModesMapBothSets) {
  // 128 KB of CHR: 1 KB banks 0-127.
  const ChrCase kCases[] = {
      {0,
       {0, 0, 0, 0, 0, 0, 0, 3},
       {0, 0, 0, 5},
       {24, 25, 26, 27, 28, 29, 30, 31},
       {40, 41, 42, 43, 44, 45, 46, 47}},
      {1,
       {0, 0, 0, 2, 0, 0, 0, 5},
       {0, 0, 0, 7},
       {8, 9, 10, 11, 20, 21, 22, 23},
       {28, 29, 30, 31, 28, 29, 30, 31}},
      {2,
       {0, 3, 0, 4, 0, 5, 0, 6},
       {0, 9, 0, 10},
       {6, 7, 8, 9, 10, 11, 12, 13},
       {18, 19, 20, 21, 18, 19, 20, 21}},
      {3,
       {10, 11, 12, 13, 14, 15, 16, 17},
       {20, 21, 22, 23},
       {10, 11, 12, 13, 14, 15, 16, 17},
       {20, 21, 22, 23, 20, 21, 22, 23}},
      {3,
       {0xFF, 0x80, 0, 1, 2, 3, 4, 5},
       {0xFE, 1, 2, 3},
       {127, 0, 0, 1, 2, 3, 4, 5},
       {126, 1, 2, 3, 126, 1, 2, 3}},
  };
  mmc5_test::LoadMapper5(8, 16);
  for (const ChrCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " A7 " << int(c.a[7]));
    Write(0x5101, c.mode);
    for (int i = 0; i < 8; i++) Write(uint16_t(0x5120 + i), c.a[i]);
    EXPECT_EQ(PagesOf(ChrPages), c.sprites);  // the ordinary pages show the set written last
    for (int i = 0; i < 4; i++) Write(uint16_t(0x5128 + i), c.b[i]);
    EXPECT_EQ(PagesOf(Mmc5SpritePages), c.sprites);
    EXPECT_EQ(PagesOf(Mmc5BackgroundPages), c.background);
    EXPECT_EQ(PagesOf(ChrPages), c.background);
    // A mode write maps both, the set written last last.
    Write(0x5101, c.mode);
    EXPECT_EQ(PagesOf(ChrPages), c.background);
  }
  CloseGame();
}

// ---- Name tables, fill mode, ExRAM --------------------------------------------------------

TEST(Mmc5Nametables, MappingFillAndExRamModes) {
  mmc5_test::LoadMapper5();
  Write(0x5105, 0xE4);  // pages 0-3: RAM 0, RAM 1, ExRAM, fill
  EXPECT_EQ(NametablePages[0], NametableRam);
  EXPECT_EQ(NametablePages[1], NametableRam + 0x400);
  EXPECT_EQ(NametablePages[2], Mmc5ExRam);
  EXPECT_EQ(NametablePages[3], Mmc5FillBuffer);
  EXPECT_EQ(NametablePageIsRam & 0x0F, 0x07);

  Write(0x5106, 0x33);
  Write(0x5107, 0x02);
  EXPECT_EQ(Mmc5FillBuffer[0], 0x33);
  EXPECT_EQ(Mmc5FillBuffer[959], 0x33);
  EXPECT_EQ(Mmc5FillBuffer[960], 0xAA);
  EXPECT_EQ(Mmc5FillBuffer[1023], 0xAA);
  // The whole value is spread: (V | V << 2 | V << 4 | V << 6) & 0xFF.
  Write(0x5107, 0x04);
  EXPECT_EQ(Mmc5FillBuffer[960], 0x54);
  EXPECT_EQ(Mmc5FillBuffer[1023], 0x54);
  Write(0x5107, 0xFD);
  EXPECT_EQ(Mmc5FillBuffer[1000], 0xFD);

  Write(0x5105, 0xFF);
  for (int i = 0; i < 4; i++) EXPECT_EQ(NametablePages[i], Mmc5FillBuffer);
  EXPECT_EQ(NametablePageIsRam & 0x0F, 0);

  // ExRAM through $5C00-$5FFF: written in modes 0-2, read-only in mode 3.
  for (uint8_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(int(mode));
    Write(0x5104, uint8_t(0xF0 | mode));
    EXPECT_EQ(Mmc5ExRamMode, mode);
    uint8_t before = Peek(0x5E21);
    Write(0x5E21, uint8_t(before + 7));
    EXPECT_EQ(Peek(0x5E21), mode == 3 ? before : uint8_t(before + 7));
    EXPECT_EQ(Mmc5ExRam[0x221], Peek(0x5E21));
  }
  CloseGame();
}

TEST(Mmc5Multiplier, ProductLowAndHighBytes) {
  const struct { uint8_t a, b; } kCases[] = {{200, 3}, {255, 255}, {0, 77}, {16, 16}};
  mmc5_test::LoadMapper5();
  for (const auto& c : kCases) {
    Write(0x5205, c.a);
    Write(0x5206, c.b);
    unsigned product = unsigned(c.a) * c.b;
    EXPECT_EQ(Read(0x5205), product & 0xFF) << int(c.a) << " x " << int(c.b);
    EXPECT_EQ(Read(0x5206), product >> 8) << int(c.a) << " x " << int(c.b);
  }
  Write(0x5205, 200);
  Write(0x5206, 3);
  EXPECT_EQ(Read(0x5205), 0x58);
  EXPECT_EQ(Read(0x5206), 0x02);
  CloseGame();
}

// ---- IRQ ----------------------------------------------------------------------------------

bool IrqPending() { return (Cpu.interruptRequests & IrqBoard) != 0; }

TEST(Mmc5Irq, LineCounterStatusAndPeek) {
  mmc5_test::LoadMapper5();
  Write(0x5203, 5);
  Write(0x5204, 0x80);
  Mmc5Core_ClockScanline(240);
  EXPECT_EQ(Mmc5IrqStatus, 0x40);
  for (int line = 0; line < 5; line++) Mmc5Core_ClockScanline(line);
  EXPECT_FALSE(IrqPending());
  Mmc5Core_ClockScanline(5);  // the counter reads 5 at the start of line 5
  EXPECT_TRUE(IrqPending());
  EXPECT_EQ(Mmc5IrqStatus, 0xC0);

  // A debugger peek changes nothing.
  EXPECT_EQ(Peek(0x5204), 0xC0);
  EXPECT_EQ(Peek(0x5204), 0xC0);
  EXPECT_TRUE(IrqPending());
  // The processor's read acknowledges and clears bit 7.
  EXPECT_EQ(Read(0x5204), 0xC0);
  EXPECT_FALSE(IrqPending());
  EXPECT_EQ(Read(0x5204), 0x40);

  // After line 239 the counter stops at 240 and the in-frame flag drops.
  for (int line = 6; line < 240; line++) Mmc5Core_ClockScanline(line);
  EXPECT_EQ(Mmc5LineCounter, 240);
  EXPECT_EQ(Mmc5IrqStatus, 0);

  // Disabled: the flag is set but no IRQ is raised; $5203 and $5204 writes acknowledge.
  Write(0x5204, 0);
  Mmc5Core_ClockScanline(240);
  for (int line = 0; line <= 5; line++) Mmc5Core_ClockScanline(line);
  EXPECT_EQ(Mmc5IrqStatus, 0xC0);
  EXPECT_FALSE(IrqPending());
  RaiseIrq(IrqBoard);
  Write(0x5203, 9);
  EXPECT_FALSE(IrqPending());
  CloseGame();
}

TEST(Mmc5Irq, LineZeroFiresAtTheStartOfTheNextFrame) {
  mmc5_test::LoadMapper5();
  Write(0x5203, 0);
  Write(0x5204, 0x80);
  Mmc5Core_ClockScanline(240);
  EXPECT_FALSE(IrqPending());
  Mmc5Core_ClockScanline(0);
  EXPECT_TRUE(IrqPending());
  CloseGame();
}

TEST(Mmc5Board, PowerCyclesKeepOneSetOfHandlersAndRecords) {
  mmc5_test::LoadMapper5();
  size_t records = mmc_test::ExtraTags().size();
  mmc_test::ExpectUniqueTags("iNES 5");
  for (int i = 0; i < 3; i++) PowerUpConsole();
  EXPECT_EQ(mmc_test::ExtraTags().size(), records);
  EXPECT_EQ(QueryWriteHandler(0x5114), Mmc5Core_WriteReg);
  EXPECT_EQ(QueryReadHandler(0x5205), Mmc5Core_ReadReg);
  EXPECT_EQ(QueryReadHandler(0x8000), Mmc5Core_ReadPrg);
  EXPECT_EQ(Windows(), (std::vector<int>{15, 15, 15, 15}));
  CloseGame();
  EXPECT_EQ(Mmc5Rendering, 0);  // the renderer keeps no pointer into freed buffers
  EXPECT_EQ(Mmc5ExRam, nullptr);
}

TEST(Mmc5Board, UnifRowsHaveUniqueTags) {
  for (const char* name : {"EWROM", "EKROM", "ELROM", "ETROM"}) {
    const UnifBoardEntry* e = UnifBoardTable;
    while (e->name != nullptr && std::string(e->name) != name) e++;
    ASSERT_NE(e->name, nullptr) << name;
    UnifBoard board;
    board.Start(e->init);
    mmc_test::ExpectUniqueTags(name);
    board.Stop();
  }
}

}  // namespace
