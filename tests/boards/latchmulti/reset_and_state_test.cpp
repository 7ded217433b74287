// What the multicarts do on soft reset and power-on (menu switches, read locks), the scratch
// registers of 225/255, and old-style boards coming back through a saved state.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/states/save_state.h"
#include "cpu/cpu.h"
#include "latchmulti_support.h"
#include "support/rom_harness.h"

namespace {

using namespace latchmulti_test;

TEST(LatchMultiReset, Mapper57SwitchStepsOnResetAndClearsOnPower) {
  LoadInes(57, 128, 64);
  if (HasFatalFailure()) return;
  std::vector<int> seen = {Peek(0x6000)};
  for (int i = 0; i < 4; i++) {
    SoftReset();
    seen.push_back(Peek(0x6000));
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0}));
  SoftReset();
  PowerCycle();
  EXPECT_EQ(Peek(0x6000), 0);
  Stop();
}

TEST(LatchMultiReset, Board8157HidesRomUntilResetFlipsTheSwitch) {
  StartUnif(InitBoard8157, {128, 128, 128, 128}, 8);
  if (HasFatalFailure()) return;
  Write(0x8100, 0);
  EXPECT_EQ(Read(0x8000), 0xFF);
  EXPECT_EQ(Read(0xC000), 0xFF);
  SoftReset();  // latch 0, switch off
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 0, 1}));
  Write(0x8100, 0);
  EXPECT_EQ(Read(0x8000), 0);
  SoftReset();  // switch on again
  Write(0x8100, 0);
  EXPECT_EQ(Read(0x8000), 0xFF);
  Stop();
}

TEST(LatchMultiReset, Board42in1ResetSwitchesChipAndKeepsLatch) {
  StartUnif(InitBoard42in1ResetSwitch, {256, 256}, 8);
  if (HasFatalFailure()) return;
  Write(0x8000, 0x25);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{10, 11, 10, 11}));
  SoftReset();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0x4A, 0x4B, 0x4A, 0x4B}));
  SoftReset();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{10, 11, 10, 11}));
  Stop();
}

TEST(LatchMultiReset, Gk192ResetMapsMenuOnlyAndNextWriteRestores) {
  StartUnif(InitBoardGK192, {128}, 64);
  if (HasFatalFailure()) return;
  Write(0x80BA, 0);
  SoftReset();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ChrBanks()[0], 56);
  EXPECT_EQ(Mirroring(), 'H');
  Write(0x8045, 0);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{10, 11, 10, 11}));
  EXPECT_EQ(Mirroring(), 'V');
  Stop();
}

TEST(LatchMultiReset, Board70in1Mode10ForcesLowAddressLines) {
  for (bool isB : {false, true}) {
    StartUnif(isB ? InitBoard70in1B : InitBoard70in1, {512}, 64);
    if (HasFatalFailure()) return;
    Write(0xC013, 0);  // mode 0x10, inner bank 3 at $8000
    uint8_t* prg = UnifPrgData(0);
    prg[6 * 8192 + (isB ? 6 : 13)] = 0xA5;
    EXPECT_EQ(Read(0x8000), 0xA5) << isB;
    EXPECT_EQ(Read(0x8003), 0xA5) << isB;  // same 16-byte row
    Write(0xC033, 0);  // mode 0x30 reads the ROM as it is
    EXPECT_EQ(Read(0x8000), 6) << isB;
  }
  Stop();
}

TEST(LatchMultiReset, Mapper59ReadLockUntilPowerCycle) {
  LoadInes(59, 128, 64);
  if (HasFatalFailure()) return;
  Write(0x8132, 0);
  EXPECT_EQ(Peek(0x8000), 0);
  EXPECT_EQ(Read(0xFFF0), 0);
  PowerCycle();
  EXPECT_EQ(Read(0xC000), 2);
  Stop();
}

TEST(LatchMultiScratch, Mapper241CopyCheckAndMapper193NoWorkRam) {
  LoadInes(241, 128, 0);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Peek(0x4020), 0x50);
  EXPECT_EQ(Read(0x5FFF), 0x50);
  LoadInes(193, 128, 64);
  if (HasFatalFailure()) return;
  Write(0x6003, 2);
  EXPECT_EQ(Peek(0x6000), Peek(0x7001));  // open bus, no RAM behind the registers
  Stop();
}

TEST(LatchMultiScratch, Mapper225And255NibbleRegisters) {
  LoadInes(255, 128, 64);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Peek(0x5801), 15);
  EXPECT_EQ(Peek(0x5802), 0);
  Write(0x5806, 0xF7);
  EXPECT_EQ(Read(0x5802), 7);
  Write(0x5FF1, 3);  // above $5FF0: ignored on 255
  EXPECT_EQ(Read(0x5801), 15);
  LoadInes(225, 128, 64);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Peek(0x5801), 0);
  Write(0x5FFD, 0x3C);
  EXPECT_EQ(Read(0x5801), 0x0C);
  Stop();
}

TEST(LatchMultiReset, Mapper230ResetFlipsBetweenGameAndMenu) {
  LoadInes(230, 1024, 0);
  if (HasFatalFailure()) return;
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 14, 15}));
  SoftReset();  // menu
  EXPECT_EQ(PrgBanks(), (std::vector<int>{16, 17, 78, 79}));
  EXPECT_EQ(Mirroring(), 'V');
  Write(0x8000, 0x25);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{26, 27, 26, 27}));
  EXPECT_EQ(Mirroring(), 'H');
  Write(0x8000, 0x06);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{28, 29, 30, 31}));  // 32 KB game 3 after the menu
  SoftReset();  // the single game again
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 14, 15}));
  PowerCycle();
  Write(0x8000, 2);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{4, 5, 14, 15}));
  Stop();
}

TEST(LatchMultiReset, Mapper234OuterRegisterLocksUntilReset) {
  LoadInes(234, 512, 512);
  if (HasFatalFailure()) return;
  Write(0xFF80, 0x05);
  Write(0xFF80, 0x03);
  Read(0xFF81);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{20, 21, 22, 23}));
  SoftReset();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 2, 3}));
  Peek(0xFF80);  // a look latches nothing
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Read(0xFF80), 3);  // the ROM byte there (bank 3) is latched
  EXPECT_EQ(PrgBanks(), (std::vector<int>{12, 13, 14, 15}));
  EXPECT_EQ(Peek(0x6000), Peek(0x6001));  // no work RAM: open bus
  Stop();
}

TEST(LatchMultiReset, Mapper228ResetMapsFirstGame) {
  LoadInes(228, 2048, 128);
  if (HasFatalFailure()) return;
  Write(0x98F3, 1);
  SoftReset();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ChrBanks()[0], 0);
  Stop();
}

// 226 and 227 write-protect their CHR RAM; a CHR ROM image stays read-only whatever is written.
TEST(LatchMultiReset, ChrRamProtectOnlyTouchesChrRam) {
  LoadInes(227, 1024, 0);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ChrPageIsRam, 0xFF);
  Write(0x8080, 0);
  EXPECT_EQ(ChrPageIsRam, 0);
  Write(0x8000, 0);
  EXPECT_EQ(ChrPageIsRam, 0xFF);
  LoadInes(226, 1024, 0);
  if (HasFatalFailure()) return;
  Write(0x8001, 2);
  EXPECT_EQ(ChrPageIsRam, 0);
  SoftReset();
  EXPECT_EQ(ChrPageIsRam, 0xFF);
  for (int mapper : {226, 227}) {
    LoadInes(mapper, 1024, 64);
    if (HasFatalFailure()) return;
    Write(0x8000, 0);
    Write(0x8001, 0);
    EXPECT_EQ(ChrPageIsRam, 0) << mapper;
  }
  Stop();
}

TEST(LatchMultiReset, Supervision16in1LockHoldsUntilPowerOn) {
  StartUnif(InitBoardSupervision16in1, {256, 256, 256, 256, 32}, 8);
  if (HasFatalFailure()) return;
  Write(0x6000, 0x35);
  EXPECT_EQ(Peek(0x6000), 0x5F);  // chip 1's last 8 KB of the game block
  Write(0x6000, 0x08);
  EXPECT_EQ(Peek(0x6000), 0x5F);
  PowerCycle();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0xF0, 0xF1, 0xF2, 0xF3}));
  Write(0x6000, 0x08);  // chip 2, no game yet: the menu stays
  EXPECT_EQ(Peek(0x6000), 0x8F);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0xF0, 0xF1, 0xF2, 0xF3}));
  Stop();
}

TEST(LatchMultiReset, T262ResetUnlatchesTheAddress) {
  StartUnif(InitBoardT262, {1024}, 8);
  if (HasFatalFailure()) return;
  Write(0x8162, 0);
  Write(0x8004, 1);  // data only
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0x72, 0x73, 0x7E, 0x7F}));
  SoftReset();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 14, 15}));
  Write(0x8004, 1);  // latched as the address now
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 14, 15}));
  Write(0x8000, 3);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{6, 7, 14, 15}));
  Stop();
}

// The picture unit's fetch of tile 0xFD or 0xFE switches the half it came from; a state load
// brings back both the banks and the latches.
TEST(LatchMultiPpu, Mapper9LatchesFollowFetchesAndStates) {
  LoadInes(9, 128, 128);
  if (HasFatalFailure()) return;
  Write(0xB000, 1);
  Write(0xC000, 2);
  Write(0xD000, 3);
  Write(0xE000, 4);
  ASSERT_NE(PpuAddressHook, nullptr);
  PpuAddressHook(0x1FD0);
  EXPECT_EQ(ChrBanks()[4], 12);
  PpuAddressHook(0x1FC8);  // other tiles leave the latch
  PpuAddressHook(0x1ED8);
  PpuAddressHook(0x1EE8);  // tile 0xEE: bits 8-11 must all be set
  PpuAddressHook(0x3FE8);  // not a pattern fetch
  EXPECT_EQ(ChrBanks()[4], 12);
  PpuAddressHook(0x0FD7);
  EXPECT_EQ(ChrBanks()[0], 4);
  FILE* state = std::tmpfile();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(SaveStateFile(state), 1);
  PpuAddressHook(0x1FE0);
  PpuAddressHook(0x0FEF);
  EXPECT_EQ(ChrBanks()[4], 16);
  EXPECT_EQ(ChrBanks()[0], 8);
  std::rewind(state);
  ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
  std::fclose(state);
  EXPECT_EQ(ChrBanks()[4], 12);
  EXPECT_EQ(ChrBanks()[0], 4);
  Write(0xD000, 6);  // the right latch is 0xFD again: R2 maps at once
  EXPECT_EQ(ChrBanks()[4], 24);
  Stop();
}

// 207: the name table follows bit 7 of the CHR register of the pattern page fetched last.
TEST(LatchMultiPpu, Mapper207NametableFollowsFetchedPage) {
  LoadInes(207, 128, 128);
  if (HasFatalFailure()) return;
  Write(0x7EF0, 0x80);  // pages 0-1: bank 1
  Write(0x7EF3, 0x05);  // page 5: bank 0
  Write(0x7EF4, 0x86);  // page 6: bank 1
  ASSERT_NE(PpuAddressHook, nullptr);
  PpuAddressHook(0x0123);
  EXPECT_EQ(Mirroring(), '1');
  PpuAddressHook(0x1400);
  EXPECT_EQ(Mirroring(), '0');
  PpuAddressHook(0x1800);
  EXPECT_EQ(Mirroring(), '1');
  PpuAddressHook(0x2400);  // name-table fetches change nothing
  EXPECT_EQ(Mirroring(), '1');
  Write(0x7EF4, 0x06);  // the page now shown drops to bank 0 at once
  EXPECT_EQ(Mirroring(), '0');
  EXPECT_EQ(ChrBanks()[6], 6);
  Stop();
}

// 77: $0800-$1FFF is board RAM, also after a state load put the ROM banks back.
TEST(LatchMultiState, Mapper77KeepsChrRamOverLoads) {
  LoadInes(77, 128, 64);
  if (HasFatalFailure()) return;
  Write(0x8000, 0x31);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(ChrBanks()[0], 6);
  EXPECT_EQ(ChrBanks()[1], 7);
  EXPECT_EQ(ChrPageIsRam & 0xFC, 0xFC);
  ChrPages[3][0x0C00] = 0x5A;  // a byte the game drew into the RAM
  FILE* state = std::tmpfile();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(SaveStateFile(state), 1);
  Write(0x8000, 0x00);
  ChrPages[3][0x0C00] = 0;
  std::rewind(state);
  ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
  std::fclose(state);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(ChrBanks()[0], 6);
  EXPECT_EQ(ChrPageIsRam & 0xFC, 0xFC);
  EXPECT_EQ(ChrPages[3][0x0C00], 0x5A);
  Stop();
}

// 96: a name-table fetch selects the lower 4 KB CHR RAM bank by address bits 8-9.
TEST(LatchMultiPpu, Mapper96NametableRowPicksLowerChrBank) {
  // The board is not in the table yet: start it by hand on a mapper-96 image, after the
  // old-style power-up that image already ran.
  std::vector<uint8_t> header = rom_harness::MakeInesHeader(8, 0, 0x00, 0x60);
  std::string path = rom_harness::WriteTempFile("latchmulti96.nes", {header, rom_harness::NumberedBanks(128 * 1024, 8192)});
  ASSERT_NE(rom_harness::Load(path), nullptr);
  InitMapper96();
  ASSERT_NE(PpuAddressHook, nullptr);
  auto bankAt = [](int page) { return ChrPages[page] + page * 1024 - GameMemBlock; };
  EXPECT_EQ(Mirroring(), '0');
  Write(0x8000, 0x05);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(bankAt(4), 0x2000 + 7 * 4096);
  PpuAddressHook(0x2300);
  EXPECT_EQ(bankAt(0), 0x2000 + 7 * 4096);
  PpuAddressHook(0x2400);
  EXPECT_EQ(bankAt(0), 0x2000 + 4 * 4096);
  PpuAddressHook(0x1300);  // pattern fetches leave it
  EXPECT_EQ(bankAt(0), 0x2000 + 4 * 4096);
  Write(0x8000, 0x01);
  PpuAddressHook(0x2E00);
  EXPECT_EQ(bankAt(0), 0x2000 + 2 * 4096);
  EXPECT_EQ(bankAt(4), 0x2000 + 3 * 4096);
  Stop();
}

// 68: with $E000 bit 4 the name tables are CHR ROM banks 0x80 + R0/R1, read-only, and a
// state load brings them back.
TEST(LatchMultiPpu, Mapper68NametablesFromChrRom) {
  LoadInes(68, 256, 256);
  if (HasFatalFailure()) return;
  Write(0xC000, 0x05);
  Write(0xD000, 0x06);
  Write(0xE000, 0x11);  // ROM name tables, horizontal arrangement
  auto page = [](int i) { return NametablePages[i][0] | (NametablePages[i][1] << 8); };
  EXPECT_EQ(page(0), 0x85);
  EXPECT_EQ(page(1), 0x85);
  EXPECT_EQ(page(2), 0x86);
  EXPECT_EQ(page(3), 0x86);
  EXPECT_EQ(NametablePageIsRam, 0);
  FILE* state = std::tmpfile();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(SaveStateFile(state), 1);
  Write(0xE000, 0x00);  // back to the console's RAM, vertical
  EXPECT_EQ(Mirroring(), 'V');
  EXPECT_EQ(NametablePageIsRam, 0x0F);
  std::rewind(state);
  ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
  std::fclose(state);
  EXPECT_EQ(page(0), 0x85);
  EXPECT_EQ(page(3), 0x86);
  EXPECT_EQ(NametablePageIsRam, 0);
  Stop();
}

// 68: a name-table switch in the middle of a line leaves the part already drawn as it was.
TEST(LatchMultiPpu, Mapper68NametableSwitchMidLineKeepsTheDrawnPart) {
  board_test::ExpectSwitchPartWayThroughLine100("midline_nametables.nes");
}

TEST(LatchMultiIrq, Mapper48CountsUpToTheIrqOnce) {
  LoadInes(48, 128, 128);
  if (HasFatalFailure()) return;
  ASSERT_NE(ScanlineHook, nullptr);
  Write(0xC000, 0xFC);
  Write(0xC001, 0);
  Write(0xC002, 0);
  for (int line = 0; line < 3; line++) ScanlineHook();
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  ScanlineHook();
  EXPECT_NE(Cpu.interruptRequests & IrqBoard, 0);
  Write(0xC003, 0);
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  for (int line = 0; line < 300; line++) ScanlineHook();
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  // Enabled again without a reload, the counter climbs on past 0x100 and fires no more.
  Write(0xC002, 0);
  for (int line = 0; line < 600; line++) ScanlineHook();
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  EXPECT_EQ(InesIrqCounter, 0x100 + 600);
  Stop();
}

// A counter restored from a state keeps its value inside 0..0x100 and its timing: 0xFE still
// fires two lines on, a hostile value below 0 counts from 0, one above 0x100 never fires.
TEST(LatchMultiIrq, Mapper48RestoredCounterStaysInRange) {
  LoadInes(48, 128, 128);
  if (HasFatalFailure()) return;
  struct Case {
    int32_t saved, restored, linesToIrq;
  };
  for (const Case& c : {Case{0xFE, 0xFE, 2}, Case{-1000, 0, 256}, Case{0x7FFFFFF0, 0x100, -1}}) {
    SCOPED_TRACE(c.saved);
    InesIrqCounter = c.saved;
    InesIrqEnable = 1;
    FILE* state = std::tmpfile();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(SaveStateFile(state), 1);
    InesIrqCounter = 5;
    std::rewind(state);
    ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
    std::fclose(state);
    EXPECT_EQ(InesIrqCounter, c.restored);
    int fired = -1;
    for (int line = 1; line <= 300 && fired < 0; line++) {
      ScanlineHook();
      if (Cpu.interruptRequests & IrqBoard) fired = line;
    }
    EXPECT_EQ(fired, c.linesToIrq);
    Write(0xC003, 0);
  }
  Stop();
}

// The $4016 write is chained to the controllers' handler once, however often the game is
// powered on (a chain to itself would never return).
TEST(LatchMultiPower, Mapper99StrobeChainSurvivesPowerCycles) {
  LoadInes(99, 64, 16);
  if (HasFatalFailure()) return;
  PowerCycle();
  PowerCycle();
  Write(0x4016, 0x04);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{4, 1, 2, 3}));
  EXPECT_EQ(ChrBanks()[0], 8);
  Write(0x4016, 0x00);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 2, 3}));
  Stop();
}

// A state saved after one game was selected brings that game back although the board was
// switched elsewhere in between: the banks come from the recorded old-style state.
struct StateCase {
  int mapper;
  uint32_t prgKb, chrKb;
  uint16_t selectA, otherA;
};

TEST(LatchMultiState, OldStyleBoardsComeBackThroughRestore) {
  const StateCase kStates[] = {
      {225, 2048, 1024, 0xD0C5, 0xA080}, {200, 128, 64, 0x800D, 0x8002}, {202, 128, 64, 0x800C, 0x8003},
      {212, 128, 64, 0xC00B, 0x8006},    {62, 2048, 256, 0x8DC0, 0x8123}, {60, 128, 64, 0x80BA, 0x8065},
      // Boards with their own restore: registers, not the recorded banks, come back.
      {226, 512, 0, 0x8000, 0x8000},     {15, 512, 0, 0x8002, 0x8000},    {166, 512, 0, 0xC000, 0xC000},
      {227, 512, 0, 0x8009, 0x8001},     {227, 512, 0, 0x8214, 0x8001},   {227, 512, 0, 0x808B, 0x8001},
      {32, 512, 256, 0x8000, 0x8000},   {75, 512, 256, 0x8000, 0x8000},  {151, 512, 256, 0xA000, 0xA000},
      {246, 512, 256, 0x6000, 0x6000},  {193, 512, 256, 0x6003, 0x6003},
  };
  for (const StateCase& c : kStates) {
    LoadInes(c.mapper, c.prgKb, c.chrKb);
    if (HasFatalFailure()) return;
    PowerCycle();  // a second init on the same game
    Write(c.selectA, 2);
    std::vector<int> prg = PrgBanks(), chr = ChrBanks();
    char mirroring = Mirroring();
    uint8_t chrWritable = ChrPageIsRam;
    FILE* state = std::tmpfile();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(SaveStateFile(state), 1);
    Write(c.otherA, 1);
    ASSERT_NE(PrgBanks(), prg) << c.mapper;
    std::rewind(state);
    ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
    std::fclose(state);
    EXPECT_EQ(PrgBanks(), prg) << c.mapper;
    EXPECT_EQ(ChrBanks(), chr) << c.mapper;
    EXPECT_EQ(Mirroring(), mirroring) << c.mapper;
    EXPECT_EQ(ChrPageIsRam, chrWritable) << c.mapper;
  }
  Stop();
}

}  // namespace
