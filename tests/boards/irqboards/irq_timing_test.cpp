// The IRQ counters of the old-style boards driven through their hooks with chosen cycle
// counts and lines: when each first raises the IRQ, and that a state saved on the way and
// loaded into a freshly loaded game fires at the same moment.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/cartridge/board_hooks.h"
#include "core/ppu/ppu.h"
#include "core/states/save_state.h"
#include "cpu/cpu.h"
#include "support/board_test.h"

namespace {

using board_test::IrqLine;
using board_test::LoadInes;
using board_test::Write;

constexpr int kNever = -1;
constexpr int kLines = 0;  // step: one rendered line per call

struct IrqCase {
  const char* what;
  int mapper;
  std::vector<std::pair<uint16_t, uint8_t>> writes;  // arm the counter
  int step;                                          // CPU cycles per call, or kLines
  int fireAt;  // the call that first raises the IRQ (1-based), or kNever
};

const IrqCase kCases[] = {
    {"6 up from 0xFFF0", 6, {{0x4502, 0xF0}, {0x4503, 0xFF}}, 1, 16},
    {"16 latch 0x0010: below 0 on the 17th cycle", 16, {{0x800B, 0x10}, {0x800C, 0x00}, {0x800A, 1}}, 1, 17},
    {"16 registers also at $6000", 16, {{0x600B, 0x10}, {0x600C, 0x00}, {0x600A, 1}}, 1, 17},
    {"16 counts instructions, not cycles", 16, {{0x800B, 0x10}, {0x800C, 0x00}, {0x800A, 1}}, 3, 6},
    {"16 enable bit clear", 16, {{0x800B, 0x10}, {0x800A, 0}}, 1, kNever},
    {"153 as 16", 153, {{0x800B, 0x10}, {0x800C, 0x00}, {0x800A, 1}}, 1, 17},
    {"157 as 16", 157, {{0x600B, 0x10}, {0x600C, 0x00}, {0x600A, 1}}, 1, 17},
    {"17 up from 0xFFF0", 17, {{0x4502, 0xF0}, {0x4503, 0xFF}}, 1, 16},
    {"17 disabled by $4501", 17, {{0x4502, 0xF0}, {0x4503, 0xFF}, {0x4501, 0}}, 1, kNever},
    {"18 latch 0x0010: at 0", 18, {{0xE000, 0x0}, {0xE001, 0x1}, {0xF000, 0}, {0xF001, 1}}, 1, 16},
    {"18 counter 0 never fires", 18, {{0xF000, 0}, {0xF001, 1}}, 1, kNever},
    {"40 the instruction after 4095", 40, {{0xA000, 0}}, 1, 4097},
    {"40 stopped by $8000", 40, {{0xA000, 0}, {0x8000, 0}}, 1, kNever},
    {"42 line rises past 0x5FFF", 42, {{0xE002, 2}}, 1, 0x6000},
    {"43 past 4095", 43, {{0x8122, 0}, {0x8122, 2}}, 1, 4096},
    {"43 enable bit clear", 43, {{0x8122, 0}}, 1, kNever},
    {"50 $4120 enables", 50, {{0x4120, 1}}, 1, 4097},
    {"50 other addresses ignored", 50, {{0x4160, 1}}, 1, kNever},
    {"65 latch 0: 5 cycles below 0", 65, {{0x9005, 0}, {0x9006, 0}, {0x9004, 0}, {0x9003, 0x80}}, 1, 5},
    {"65 latch 0x0010", 65, {{0x9005, 0}, {0x9006, 0x10}, {0x9004, 0}, {0x9003, 0x80}}, 1, 21},
    {"67 high then low byte", 67, {{0xC000, 0x00}, {0xC800, 0x10}, {0xD800, 0x10}}, 1, 16},
    {"73 up from 0xFFF0", 73, {{0x8000, 0}, {0x9000, 0xF}, {0xA000, 0xF}, {0xB000, 0xF}, {0xC000, 2}}, 1, 15},
    {"83 armed by $8100 bit 7", 83, {{0x8100, 0x80}, {0x8200, 0x10}, {0x8201, 0}}, 1, 17},
    {"83 not armed", 83, {{0x8100, 0x00}, {0x8200, 0x10}, {0x8201, 0}}, 1, kNever},
    {"64 cycle mode, counter 2: 3rd decrement", 64, {{0xC000, 2}, {0xC001, 1}, {0xE001, 0}}, 1, 12},
    {"64 cycle mode, disabled", 64, {{0xC000, 2}, {0xC001, 1}, {0xE000, 0}}, 1, kNever},
    {"64 line mode, counter 2", 64, {{0xC000, 2}, {0xC001, 0}, {0xE001, 0}}, kLines, 3},
    {"158 cycle mode, counter 2", 158, {{0xC000, 2}, {0xC001, 1}, {0xE001, 0}}, 1, 12},
    {"158 line mode, counter 5", 158, {{0xC000, 5}, {0xC001, 0}, {0xE001, 0}}, kLines, 6},
    {"91 the 8th line", 91, {{0x7002, 0}, {0x7003, 0}}, kLines, 8},
};

constexpr int kMaxCalls = 40000;

void Load(const IrqCase& c) { LoadInes(c.mapper, 256, 256); }

void Arm(const IrqCase& c) {
  for (const auto& [address, value] : c.writes) Write(address, value);
}

// Runs calls from..to (1-based); returns the first that raised the IRQ, or kNever.
int RunCalls(const IrqCase& c, int from, int to) {
  for (int call = from; call <= to; call++) {
    if (c.step == kLines) {
      CurrentScanline = 10;
      ScanlineHook();
    } else {
      CpuCycleHook(c.step);
    }
    if (IrqLine()) return call;
  }
  return kNever;
}

bool HooksSet(const IrqCase& c) {
  return c.step == kLines ? ScanlineHook != nullptr : CpuCycleHook != nullptr;
}

TEST(OldStyleIrq, FirstIrqOfEachCounter) {
  for (const IrqCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Load(c);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(HooksSet(c));
    Arm(c);
    EXPECT_EQ(RunCalls(c, 1, kMaxCalls), c.fireAt);
  }
  board_test::Stop();
}

// Saved half-way, loaded into the same game loaded again (as a new process would): the IRQ
// comes on the same call as in the uninterrupted run.
TEST(OldStyleIrq, StateLoadedIntoAFreshGameFiresOnTime) {
  for (const IrqCase& c : kCases) {
    if (c.fireAt == kNever || c.fireAt < 2) continue;
    SCOPED_TRACE(c.what);
    Load(c);
    if (HasFatalFailure()) return;
    Arm(c);
    int half = c.fireAt / 2;
    ASSERT_EQ(RunCalls(c, 1, half), kNever);
    FILE* state = std::tmpfile();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(SaveStateFile(state), 1);
    Load(c);
    if (HasFatalFailure()) return;
    std::rewind(state);
    ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
    std::fclose(state);
    ClearIrq(IrqBoard);
    ASSERT_TRUE(HooksSet(c));
    EXPECT_EQ(RunCalls(c, half + 1, kMaxCalls), c.fireAt);
  }
  board_test::Stop();
}

// 42: the line follows the counter: high for the last 8192 of every 32768 cycles.
TEST(OldStyleIrq, Mapper42LineHighAQuarterOfTheTime) {
  LoadInes(42, 128, 64);
  if (HasFatalFailure()) return;
  Write(0xE002, 2);
  int high = 0, rises = 0;
  bool was = false;
  for (int cycle = 0; cycle < 4 * 32768; cycle++) {
    CpuCycleHook(1);
    high += IrqLine() ? 1 : 0;
    rises += (IrqLine() && !was) ? 1 : 0;
    was = IrqLine();
  }
  EXPECT_EQ(high, 4 * 8192);
  EXPECT_EQ(rises, 4);
  Write(0xE002, 0);  // disabled: line low, counter back to 0
  EXPECT_FALSE(IrqLine());
  for (int cycle = 0; cycle < 32768; cycle++) CpuCycleHook(1);
  EXPECT_FALSE(IrqLine());
  board_test::Stop();
}

// 43: past 4095 every instruction raises the IRQ again until bit 1 of a write clears it.
TEST(OldStyleIrq, Mapper43RepeatsUntilDisabled) {
  LoadInes(43, 128, 64);
  if (HasFatalFailure()) return;
  // It counts while disabled too: enabled late, it fires at once.
  for (int i = 0; i < 5000; i++) CpuCycleHook(1);
  EXPECT_FALSE(IrqLine());
  Write(0x8122, 2);
  CpuCycleHook(1);
  EXPECT_TRUE(IrqLine());
  for (int i = 0; i < 3; i++) {
    Write(0x8122, 2);  // acknowledged, still enabled
    EXPECT_FALSE(IrqLine());
    CpuCycleHook(2);
    EXPECT_TRUE(IrqLine()) << i;
  }
  Write(0xF1FF, 0);  // another address with the 0x8122 bits: disabled, counter 0
  EXPECT_FALSE(IrqLine());
  Write(0x8122, 2);
  for (int i = 0; i < 4095; i++) CpuCycleHook(1);
  EXPECT_FALSE(IrqLine());
  CpuCycleHook(1);
  EXPECT_TRUE(IrqLine());
  board_test::Stop();
}

// 67: the byte toggle of $C000 starts at the high byte and $D800 sends it back there.
TEST(OldStyleIrq, Mapper67ToggleRestartsAfterD800) {
  LoadInes(67, 128, 64);
  if (HasFatalFailure()) return;
  Write(0xC000, 0x12);  // high
  Write(0xD800, 0x00);
  Write(0xC000, 0x00);  // high again
  Write(0xC800, 0x08);  // low
  Write(0xD800, 0x10);  // enable: counter 0x0008
  for (int i = 0; i < 7; i++) CpuCycleHook(1);
  EXPECT_FALSE(IrqLine());
  CpuCycleHook(1);
  EXPECT_TRUE(IrqLine());
  board_test::Stop();
}

// 73: any register write acknowledges, even one that only loads a counter nibble.
TEST(OldStyleIrq, Mapper73AnyWriteClearsThePendingIrq) {
  LoadInes(73, 128, 0);
  if (HasFatalFailure()) return;
  Write(0x8000, 0xE);
  Write(0x9000, 0xF);
  Write(0xA000, 0xF);
  Write(0xB000, 0xF);
  Write(0xC000, 2);
  CpuCycleHook(1);
  EXPECT_TRUE(IrqLine());
  Write(0x8000, 0);
  EXPECT_FALSE(IrqLine());
  CpuCycleHook(100000);  // disabled after firing
  EXPECT_FALSE(IrqLine());
  board_test::Stop();
}

// 91: one IRQ per arming; the counter holds at 8 until $7002.
TEST(OldStyleIrq, Mapper91FiresOncePerArming) {
  LoadInes(91, 128, 64);
  if (HasFatalFailure()) return;
  Write(0x7002, 0);
  Write(0x7003, 0);
  int irqs = 0;
  for (int line = 0; line < 262 * 2; line++) {
    ScanlineHook();
    if (IrqLine()) {
      irqs++;
      Write(0x7003, 0);  // acknowledge, stay enabled
    }
  }
  EXPECT_EQ(irqs, 1);
  Write(0x7002, 0);
  Write(0x7003, 0);
  for (int line = 0; line < 8; line++) ScanlineHook();
  EXPECT_TRUE(IrqLine());
  board_test::Stop();
}

// 64 in line mode: no count on line 240, and a latch write while the reload is pending
// takes effect at once.
TEST(OldStyleIrq, Mapper64LineModeSkipsLine240) {
  LoadInes(64, 128, 128);
  if (HasFatalFailure()) return;
  Write(0xC000, 0);
  Write(0xC001, 0);
  Write(0xE001, 0);
  CurrentScanline = 240;
  ScanlineHook();
  EXPECT_FALSE(IrqLine());
  CurrentScanline = 0;
  ScanlineHook();  // 0 -> 0xFF
  EXPECT_TRUE(IrqLine());
  board_test::Stop();
}

}  // namespace
