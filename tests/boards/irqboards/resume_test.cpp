// Board state outside the common old-style records: saved, then loaded into the same game
// loaded again (as a new process would), the board carries on as it would have.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/states/save_state.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"
#include "support/board_test.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

using board_test::ChrBanks;
using board_test::LoadInes;
using board_test::Mirroring;
using board_test::Peek;
using board_test::PrgBanks;
using board_test::Write;

// Saves a state, loads the game again and loads the state into it.
void ReloadThroughState(int mapper, uint32_t prgKb, uint32_t chrKb) {
  FILE* state = std::tmpfile();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(SaveStateFile(state), 1);
  LoadInes(mapper, prgKb, chrKb);
  std::rewind(state);
  ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
  std::fclose(state);
}

// 6: the CHR-mode byte, and the RAM pages the last $8000 write chose.
TEST(OldStyleIrqResume, Mapper6ModeAndChrRamPage) {
  LoadInes(6, 256, 0);
  if (HasFatalFailure()) return;
  Write(0x8000, 0x0E);  // PRG 3, CHR RAM page 2
  ChrPages[1][0x0400] = 0x5A;
  Write(0x42FE, 0x80);  // CHR mode: $8000 no longer switches PRG
  ReloadThroughState(6, 256, 0);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ChrPages[1] + 0x400, GameMemBlock + 0x6000 + 0x400);
  EXPECT_EQ(ChrPages[1][0x0400], 0x5A);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{6, 7, 14, 15}));
  Write(0x8000, 0x04);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{6, 7, 14, 15}));

  LoadInes(6, 256, 64);
  Write(0x42FE, 0x80);
  Write(0x8000, 5);  // CHR ROM bank 5
  ReloadThroughState(6, 256, 64);
  if (HasFatalFailure()) return;
  EXPECT_EQ(ChrBanks()[3], 43);
  board_test::Stop();
}

// 43: the $6000 bank; 42 and 50: their banks outside the recorded ones.
TEST(OldStyleIrqResume, WindowsBelow8000AndThe50Bank) {
  LoadInes(43, 128, 64);
  if (HasFatalFailure()) return;
  Write(0x4022, 5);
  ReloadThroughState(43, 128, 64);
  EXPECT_EQ(Peek(0x6000), 7);
  LoadInes(42, 128, 64);
  Write(0xE000, 9);
  ReloadThroughState(42, 128, 64);
  EXPECT_EQ(Peek(0x6000), 9);
  LoadInes(50, 128, 64);
  Write(0x4020, 0x09);
  ReloadThroughState(50, 128, 64);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{8, 9, 12, 11}));
  board_test::Stop();
}

// 64 and 158 restore from their own registers; 158 also from the page fetched last.
TEST(OldStyleIrqResume, Mapper64And158Registers) {
  LoadInes(64, 128, 256);
  if (HasFatalFailure()) return;
  Write(0x8000, 0x26);
  Write(0x8001, 3);
  Write(0x8000, 0x28);
  Write(0x8001, 0x11);
  Write(0xA000, 1);
  ReloadThroughState(64, 128, 256);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{3, 15, 15, 15}));
  EXPECT_EQ(ChrBanks()[1], 0x11);
  EXPECT_EQ(Mirroring(), 'H');

  LoadInes(158, 128, 256);
  Write(0x8000, 0x00);
  Write(0x8001, 0x00);  // pages 0-1: one screen 0, what a fresh game shows
  Write(0x8000, 0x02);
  Write(0x8001, 0x81);  // page 4: one screen 1
  PpuAddressHook(0x1000);
  EXPECT_EQ(Mirroring(), '1');
  ReloadThroughState(158, 128, 256);
  EXPECT_EQ(Mirroring(), '1');
  board_test::Stop();
}

// Registers restored from a state are cut to what the board holds.
TEST(OldStyleIrqResume, RestoredCountersAreMasked) {
  LoadInes(43, 128, 64);
  if (HasFatalFailure()) return;
  InesIrqCounter = 0x7FFFFFF0;  // as a crafted state would leave it
  ASSERT_NE(StateRestoreHook, nullptr);
  StateRestoreHook(9816);
  EXPECT_EQ(InesIrqCounter, 4096);
  for (int i = 0; i < 100; i++) CpuCycleHook(500);  // saturates instead of overflowing
  EXPECT_EQ(InesIrqCounter, 4096);
  LoadInes(91, 128, 64);
  InesIrqCounter = -3;
  StateRestoreHook(9816);
  EXPECT_EQ(InesIrqCounter, 0);
  LoadInes(65, 128, 64);
  InesIrqCounter = 0x123456;
  StateRestoreHook(9816);
  EXPECT_EQ(InesIrqCounter, 0xFFFF);
  board_test::Stop();
}

// A program arms iNES 16's counter for 1000 cycles and counts 14-cycle loop passes until
// its IRQ handler runs, once.
TEST(OldStyleIrqFixture, Mapper16IrqReachesTheProgram) {
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("mapper16_irq.nes")), nullptr);
  rom_harness::RunFrames(3);
  ASSERT_EQ(RAM[0x14], 0xA5);
  EXPECT_EQ(RAM[0x10], 1);
  EXPECT_EQ(RAM[0x11], 1);
  int passes = RAM[0x12] | (RAM[0x13] << 8);
  EXPECT_GE(passes, 1000 / 14 - 2);
  EXPECT_LE(passes, 1000 / 14 + 2);
  CloseGame();
}

// The init no row reaches: every line raises the IRQ; its record is registered.
TEST(OldStyleIrqStub, LineIrqStubRaisesOnEveryLine) {
  LoadInes(16, 128, 64);
  if (HasFatalFailure()) return;
  InitLineIrqStub();
  ASSERT_NE(ScanlineHook, nullptr);
  ScanlineHook();
  EXPECT_TRUE(board_test::IrqLine());
  ClearIrq(IrqBoard);
  ScanlineHook();
  EXPECT_TRUE(board_test::IrqLine());
  std::vector<std::string> tags = board_test::ExtraTags();
  EXPECT_EQ(tags.back(), "REGS");
  Write(0x8000, 0x12);  // ignored
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 14, 15}));
  board_test::Stop();
}

}  // namespace
