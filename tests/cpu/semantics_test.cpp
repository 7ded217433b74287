// Results of the instructions where 6502 implementations differ, the deliberate choices
// among them (binary arithmetic whatever D holds, 0xEE for LXA/XAA), power-up and reset,
// and the vector peek.
#include <gtest/gtest.h>

#include "cpu_harness.h"

namespace {

struct ResultCase {
  const char* name;
  std::vector<uint8_t> code;  // one instruction at 0x8000
  uint8_t a, x, y, p;
  // Y is an input only; its final value is not compared.
  uint8_t wantA, wantX, wantP;
};

// Some rows worked out: XAA gives (0x11 | 0xEE) & 0x3C & 0xF0 = 0x30. ARR shifts 0x80 right with C
// coming in at the top, giving 0xC0; bit 6 sets C, and bits 6 and 5 differ, so V is set. AXS gives
// (0xF0 & 0x3F) - 0x40 = 0xF0 and clears C for the borrow.
const ResultCase kResults[] = {
    {"ADC ignores D: 0x09 + 0x01 = 0x0A", {0x69, 0x01}, 0x09, 0, 0, 0x28, 0x0A, 0, 0x28},
    {"SBC ignores D: 0x10 - 0x01 = 0x0F", {0xE9, 0x01}, 0x10, 0, 0, 0x29, 0x0F, 0, 0x29},
    {"ADC sets V and C on signed overflow", {0x69, 0x80}, 0x80, 0, 0, 0x20, 0x00, 0, 0x63},
    {"LXA uses 0xEE", {0xAB, 0xFF}, 0x00, 0x12, 0, 0x20, 0xEE, 0xEE, 0xA0},
    {"LXA masks with the immediate", {0xAB, 0x0F}, 0x01, 0x12, 0, 0x20, 0x0F, 0x0F, 0x20},
    {"XAA uses 0xEE", {0x8B, 0xFF}, 0x00, 0xFF, 0, 0x20, 0xEE, 0xFF, 0xA0},
    {"XAA ANDs X and the immediate", {0x8B, 0xF0}, 0x11, 0x3C, 0, 0x20, 0x30, 0x3C, 0x20},
    {"ANC copies bit 7 into C", {0x0B, 0x80}, 0xFF, 0, 0, 0x20, 0x80, 0, 0xA1},
    {"ALR: AND then shift right", {0x4B, 0x03}, 0xFF, 0, 0, 0x20, 0x01, 0, 0x21},
    {"ARR: C from bit 6, V from bits 6 and 5", {0x6B, 0xFF}, 0x80, 0, 0, 0x21, 0xC0, 0, 0xE1},
    {"ARR binary whatever D holds", {0x6B, 0xFF}, 0x40, 0, 0, 0x28, 0x20, 0, 0x68},
    {"AXS: (A AND X) - imm, V kept", {0xCB, 0x01}, 0xF0, 0x3F, 0, 0x60, 0xF0, 0x2F, 0x61},
    {"AXS borrows", {0xCB, 0x40}, 0xF0, 0x3F, 0, 0x21, 0xF0, 0xF0, 0xA0},
    {"BIT copies N and V from memory", {0x24, 0x10}, 0x01, 0, 0, 0x20, 0x01, 0, 0xE2},
    {"PLP keeps the pulled bits 4 and 5 (0x00)", {0x28}, 0, 0, 0, 0x24, 0, 0, 0x00},
    {"TXS sets no flags", {0x9A}, 0, 0x00, 0, 0x20, 0, 0x00, 0x20},
    {"TSX sets N", {0xBA}, 0, 0, 0, 0x20, 0, 0xFD, 0xA0},
    {"CLD and SED only change the bit", {0xF8}, 0, 0, 0, 0x20, 0, 0, 0x28},
};

TEST(Semantics, InstructionResults) {
  for (const ResultCase& c : kResults) {
    SCOPED_TRACE(c.name);
    cpu_test::ResetMachine();
    cpu_test::MapRecordingMemory();
    for (size_t i = 0; i < c.code.size(); i++) cpu_test::Memory[0x8000 + i] = c.code[i];
    // With A = 0x01, 0xC0 shares no bit, so BIT sets Z besides N and V.
    cpu_test::Ram[0x10] = 0xC0;   // BIT operand
    // S starts at 0xFD, so the first pull reads 0x1FE.
    cpu_test::Ram[0x1FE] = 0x00;  // PLP operand
    cpu_test::StartAt(0x8000, c.p);
    Cpu.A = c.a;
    Cpu.X = c.x;
    Cpu.Y = c.y;
    cpu_test::Step();
    EXPECT_EQ(Cpu.A, c.wantA);
    EXPECT_EQ(Cpu.X, c.wantX);
    EXPECT_EQ(Cpu.P, c.wantP);
  }
}

// Bits 4 and 5 exist only in the pushed byte: P itself stays 0x00.
TEST(Semantics, PhpPushesBitsFourAndFive) {
  cpu_test::ResetMachine();
  cpu_test::MapRecordingMemory();
  cpu_test::Poke(0x8000, {0x08});
  cpu_test::StartAt(0x8000, 0x00);
  cpu_test::Step();
  EXPECT_EQ(cpu_test::Ram[0x1FD], 0x30);
  EXPECT_EQ(Cpu.P, 0x00);
}

TEST(Semantics, PowerUpThenResetLeavesSZeroAndPushesNothing) {
  cpu_test::ResetMachine();
  cpu_test::MapRecordingMemory();
  // A known pattern over the whole stack page makes a push at any S show up.
  for (uint32_t i = 0x100; i < 0x200; i++) cpu_test::Ram[i] = 0xA5;
  cpu_test::SetVector(0xFFFC, 0xC123);
  cpu_test::Poke(0xC123, {0xEA});
  // Nonzero leftovers, so the zeros expected below must come from the power-up.
  Cpu.A = Cpu.X = Cpu.Y = Cpu.S = 0x55;
  Cpu.jammed = 1;
  PowerUpCpu();
  EXPECT_EQ(Cpu.interruptRequests, ReqReset);
  // PowerUpCpu only files the reset request; this run carries it out. The reset uses none of the
  // budget, so even 1 is enough for the NOP to follow.
  CpuInterpreter(1);
  EXPECT_EQ(Cpu.PC, 0xC124) << "the reset, then the first instruction";
  EXPECT_EQ(Cpu.P, 0x04);
  // A real 6502 ends its reset with S at 0xFD. Here the reset leaves S alone, so it keeps the zero
  // from power-up.
  EXPECT_EQ(Cpu.S, 0x00);
  EXPECT_EQ(Cpu.A | Cpu.X | Cpu.Y, 0);
  EXPECT_EQ(Cpu.jammed, 0);
  EXPECT_EQ(CpuTimestamp, 2u) << "the reset itself costs nothing";
  for (uint32_t i = 0x100; i < 0x200; i++) ASSERT_EQ(cpu_test::Ram[i], 0xA5) << "pushed at " << i;

  // A soft reset keeps S, A, X and Y.
  cpu_test::StartAt(0x8000, 0xE3, 0xF0);
  Cpu.A = 1;
  Cpu.X = 2;
  Cpu.Y = 3;
  RequestCpuReset();
  cpu_test::Step();
  EXPECT_EQ(Cpu.P, 0x04);
  EXPECT_EQ(Cpu.prevP, 0x04);
  EXPECT_EQ(Cpu.S, 0xF0);
  EXPECT_EQ(Cpu.A + Cpu.X + Cpu.Y, 6);
}

// The table is indexed by a result byte; the entries checked are the edges of its three ranges:
// zero, 0x01 to 0x7F, and 0x80 to 0xFF.
TEST(Semantics, InitCpuZeroesTheRecordAndBuildsTheFlagTable) {
  cpu_test::ResetMachine();
  EXPECT_EQ(NzFlagTable[0x00], FlagZ);
  EXPECT_EQ(NzFlagTable[0x01], 0);
  EXPECT_EQ(NzFlagTable[0x7F], 0);
  EXPECT_EQ(NzFlagTable[0x80], FlagN);
  EXPECT_EQ(NzFlagTable[0xFF], FlagN);
  EXPECT_EQ(CpuInterpreter, RunCpuPlain);
  EXPECT_EQ(Cpu.readHook, nullptr);
  EXPECT_EQ(Cpu.interruptRequests, 0);
}

std::vector<int> VectorPeekModes;
// Returning the low address byte makes each vector show where its halves came from: 0xFFFC and
// 0xFFFD give 0xFDFC, low byte first.
uint8_t ReadVector(uint32_t address) {
  VectorPeekModes.push_back(PeekMode);
  return uint8_t(address);  // 0xFFFA reads 0xFA, ...
}

TEST(Semantics, VectorPeekRestoresTheCallersPeekMode) {
  // Both starting values are needed: a peek that simply cleared PeekMode afterwards would pass
  // with 0 and fail with 1.
  for (int outer = 0; outer <= 1; outer++) {
    cpu_test::ResetMachine();
    MapReadRange(0xFFFA, 0xFFFF, ReadVector);
    VectorPeekModes.clear();
    PeekMode = outer;
    uint16_t reset = 0, irq = 0, nmi = 0;
    PeekCpuVectors(&reset, &irq, &nmi);
    EXPECT_EQ(PeekMode, outer);
    EXPECT_EQ(reset, 0xFDFC);
    EXPECT_EQ(nmi, 0xFBFA);
    EXPECT_EQ(irq, 0xFFFE);
    EXPECT_EQ(Cpu.dataBus, 0xFF) << "0xFFFF is read last";
    // Two bytes for each of three vectors, all read in peek mode, even when the caller was not
    // peeking.
    EXPECT_EQ(VectorPeekModes, std::vector<int>(6, 1));
  }
  // The last round leaves this global at 1, which would carry over into later tests.
  PeekMode = 0;
}

// One hook of the three is enough to select the hooked interpreter; clearing them all brings the
// plain one back.
TEST(Semantics, SetCpuHooksPicksTheInterpreter) {
  cpu_test::ResetMachine();
  auto hook = [](CpuState*) {};
  SetCpuHooks(hook, nullptr, nullptr);
  EXPECT_EQ(CpuInterpreter, RunCpuHooked);
  EXPECT_EQ(Cpu.instructionHook, hook);
  SetCpuHooks(nullptr, nullptr, nullptr);
  EXPECT_EQ(CpuInterpreter, RunCpuPlain);
}

}  // namespace
