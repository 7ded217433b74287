// The VRC-type interrupt clock driven by direct CPU-cycle and scanline hook calls: the exact
// cycle of each IRQ for a latch on every board that has it, the prescaler reset rules, the
// acknowledge, iNES 27's line clock, and the FME-07's 16-bit down counter.
#include <gtest/gtest.h>

#include <vector>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/machine/machine.h"
#include "vrc_support.h"

namespace {

using vrc_test::IrqLine;
using vrc_test::LoadNumbered;
using vrc_test::Write;

struct IrqRegs {
  uint16_t latchLow, latchHigh, control, ack;  // latchHigh 0: the board takes the latch whole
};
IrqRegs RegsOf(int mapper) {
  switch (mapper) {
    case 21:
      return {0xF000, 0xF002, 0xF004, 0xF006};
    case 23:
      return {0xF000, 0xF001, 0xF002, 0xF003};
    case 25:
      return {0xF000, 0xF002, 0xF001, 0xF003};
    default:
      return {0xF000, 0, 0xF001, 0xF002};  // VRC6
  }
}

void SetLatch(const IrqRegs& r, uint8_t low, uint8_t high) {
  if (r.latchHigh == 0) {
    Write(r.latchLow, uint8_t(low | (high << 4)));
  } else {
    Write(r.latchLow, low);
    Write(r.latchHigh, high);
  }
}

// Runs the cycle hook `step` cycles at a time up to `cycles`; returns the cycle counts
// (since the control write) at which the IRQ line rose, acknowledging each one.
std::vector<int> IrqCycles(const IrqRegs& r, int cycles, int step) {
  std::vector<int> rises;
  for (int t = step; t <= cycles; t += step) {
    CpuCycleHook(step);
    if (IrqLine()) {
      rises.push_back(t);
      Write(r.ack, 0);  // counting again: control bit 0 was set
      EXPECT_FALSE(IrqLine());
    }
  }
  return rises;
}

TEST(VrcIrq, ExactCycleOfEachIrq) {
  struct Case {
    const char* what;
    int mapper;
    uint8_t latchLow, latchHigh;
    int step;
    std::vector<int> rises;  // a clock comes at ceil(period x n / scale) cycles
  } const kCases[] = {
      {"23 latch 0xFE: every 2 clocks of 341/3", 23, 0x0E, 0x0F, 1, {228, 455, 682}},
      {"25 latch 0xFE", 25, 0x0E, 0x0F, 1, {228, 455, 682}},
      {"24 latch 0xFE", 24, 0x0E, 0x0F, 1, {228, 455, 682}},
      {"21 latch 0xFF: every clock of 455/4", 21, 0x0F, 0x0F, 1, {114, 228, 342, 455, 569, 683}},
      {"21 latch 0xFE", 21, 0x0E, 0x0F, 1, {228, 455, 683}},
      {"23 latch 0xF0: 16 clocks", 23, 0x00, 0x0F, 1, {1819, 3638}},
      {"21 latch high 0x1F sets bit 8: every clock", 21, 0x00, 0x1F, 1, {114, 228, 342, 455}},
      {"23 seen at the end of a 7-cycle instruction", 23, 0x0E, 0x0F, 7, {231, 455, 686}},
  };
  for (const Case& c : kCases) {
    LoadNumbered(c.mapper);
    IrqRegs r = RegsOf(c.mapper);
    SetLatch(r, c.latchLow, c.latchHigh);
    Write(r.control, 3);
    int last = c.rises.back();
    EXPECT_EQ(IrqCycles(r, last + 60, c.step), c.rises) << c.what;
  }
  CloseGame();
}

// The control write restarts the prescaler on VRC2/VRC4; VRC6 only with bit 1 set.
TEST(VrcIrq, ControlWithoutBit1KeepsVrc6Prescaler) {
  struct Case {
    int mapper;
    int firstClock;  // cycles after the acknowledge
  } const kCases[] = {{23, 114}, {24, 14}};
  for (const Case& c : kCases) {
    LoadNumbered(c.mapper);
    IrqRegs r = RegsOf(c.mapper);
    SetLatch(r, 0x0F, 0x0F);  // 0xFF: every clock raises the IRQ
    Write(r.control, 3);
    CpuCycleHook(100);    // prescaler 300
    Write(r.control, 1);  // stops counting; VRC2/VRC4 also reload and restart the prescaler
    CpuCycleHook(500);
    EXPECT_FALSE(IrqLine()) << c.mapper;
    Write(r.ack, 0);  // counting again
    int t = 0;
    while (!IrqLine() && t < 1000) {
      CpuCycleHook(1);
      t++;
    }
    EXPECT_EQ(t, c.firstClock) << c.mapper;
  }
  CloseGame();
}

TEST(VrcIrq, AcknowledgeWithControlBit0ClearStopsCounting) {
  LoadNumbered(25);
  IrqRegs r = RegsOf(25);
  SetLatch(r, 0x0F, 0x0F);
  Write(r.control, 2);
  CpuCycleHook(114);
  ASSERT_TRUE(IrqLine());
  Write(r.ack, 0);
  EXPECT_FALSE(IrqLine());
  CpuCycleHook(2000);
  EXPECT_FALSE(IrqLine());
  EXPECT_EQ(InesIrqEnable, 0);
  CloseGame();
}

TEST(VrcIrq, Mapper23LatchWritesDropTheLine) {
  for (int mapper : {21, 23}) {
    LoadNumbered(mapper);
    IrqRegs r = RegsOf(mapper);
    SetLatch(r, 0x0F, 0x0F);
    Write(r.control, 2);
    CpuCycleHook(114);
    ASSERT_TRUE(IrqLine());
    Write(r.latchLow, 0);
    EXPECT_EQ(IrqLine(), mapper == 21) << mapper;
  }
  CloseGame();
}

// iNES 27 counts rendered lines: the period is 255 - latch lines.
TEST(VrcIrq, Mapper27LineClock) {
  struct Case {
    uint8_t latch;
    std::vector<int> rises;
  } const kCases[] = {
      {0xFE, {2, 3, 4, 5}},  // every line once the first one has come
      {0xF0, {16, 31, 46}},
      {0xFF, {1, 257}},  // the 8-bit counter reloads 0: 256 lines
  };
  for (const Case& c : kCases) {
    LoadNumbered(27);
    ASSERT_NE(ScanlineHook, nullptr);
    Write(0xF000, c.latch & 0x0F);
    Write(0xF001, c.latch >> 4);
    Write(0xF002, 3);
    std::vector<int> rises;
    for (int line = 1; line <= c.rises.back(); line++) {
      ScanlineHook();
      if (IrqLine()) {
        rises.push_back(line);
        Write(0xF003, 0);  // acknowledge: bit 0 was set, counting goes on
      }
    }
    EXPECT_EQ(rises, c.rises) << int(c.latch);
  }
  // Control without bit 1 stops the count and keeps the counter.
  Write(0xF002, 0);
  int32_t counter = InesIrqCounter;
  ScanlineHook();
  EXPECT_EQ(InesIrqCounter, counter);
  CloseGame();
}

TEST(Fme07Irq, DownCounter) {
  LoadNumbered(69);
  Write(0x8000, 14);
  Write(0xA000, 3);
  Write(0x8000, 15);
  Write(0xA000, 0);
  Write(0x8000, 13);
  Write(0xA000, 0x81);
  CpuCycleHook(2);
  EXPECT_FALSE(IrqLine());
  EXPECT_EQ(InesIrqCounter, 1);
  Write(0xA000, 0x81);  // command 13 again
  CpuCycleHook(2);      // 1 - 2 reaches 0 or below
  EXPECT_TRUE(IrqLine());
  EXPECT_EQ(InesIrqEnable, 0);
  EXPECT_EQ(InesIrqCounter, 0xFFFF);
  CpuCycleHook(100);  // stopped
  EXPECT_EQ(InesIrqCounter, 0xFFFF);
  Write(0x8000, 14);
  Write(0xA000, 0x10);  // any of commands 13-15 drops the line
  EXPECT_FALSE(IrqLine());
  EXPECT_EQ(InesIrqCounter, 0xFF10);
  CloseGame();
}

TEST(Fme07Irq, FourCycleInstructionAtThree) {
  LoadNumbered(69);
  Write(0x8000, 14);
  Write(0xA000, 3);
  Write(0x8000, 13);
  Write(0xA000, 1);
  CpuCycleHook(4);
  EXPECT_TRUE(IrqLine());
  EXPECT_EQ(InesIrqEnable, 0);
  EXPECT_EQ(InesIrqCounter, 0xFFFF);
  CloseGame();
}

}  // namespace
