// Interrupt latency: the delayed NMI, IRQ lines around SEI, CLI, PLP, RTI and BRK, the
// one-shot debug IRQ, JAM and reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cpu_harness.h"

namespace {

// Three distinct addresses inside the NOP area, so PC alone tells which vector was followed, and
// one more step moves it on by exactly one.
constexpr uint16_t kNmiHandler = 0x9000;
constexpr uint16_t kIrqHandler = 0xA000;
constexpr uint16_t kResetTarget = 0xB000;

// The fill stops short of 0xFFFA to leave the vectors out of it. Tests place their own opcodes
// after this call, because it overwrites them with NOPs.
void PrepareVectors() {
  cpu_test::ResetMachine();
  cpu_test::MapRecordingMemory();
  for (uint32_t a = 0x8000; a < 0xFFFA; a++) cpu_test::Memory[a] = 0xEA;  // NOPs everywhere
  cpu_test::SetVector(0xFFFA, kNmiHandler);
  cpu_test::SetVector(0xFFFC, kResetTarget);
  cpu_test::SetVector(0xFFFE, kIrqHandler);
}

// The first step runs the NOP for 2 cycles and turns the delayed request into a plain ReqNmi. The
// second spends 7 cycles on the interrupt sequence alone and stops before the handler's first
// instruction.
TEST(Interrupts, DelayedNmiLetsExactlyOneInstructionRun) {
  PrepareVectors();
  cpu_test::StartAt(0x8000, 0x24);
  RequestDelayedNmi();
  cpu_test::Step();
  EXPECT_EQ(Cpu.PC, 0x8001);
  EXPECT_EQ(Cpu.interruptRequests, ReqNmi);
  cpu_test::Step();
  EXPECT_EQ(Cpu.PC, kNmiHandler);
  EXPECT_EQ(Cpu.interruptRequests, 0);
  EXPECT_EQ(CpuTimestamp, 2u + 7u);
  // Pushed: return address 0x8001, then P with B clear and bit 5 set; only P gets I.
  EXPECT_EQ(Cpu.S, 0xFA);
  // S starts at 0xFD, so the high byte lands at 0x1FD, the low byte at 0x1FC and P at 0x1FB,
  // leaving S at 0xFA.
  EXPECT_EQ(cpu_test::Ram[0x1FD], 0x80);
  EXPECT_EQ(cpu_test::Ram[0x1FC], 0x01);
  EXPECT_EQ(cpu_test::Ram[0x1FB], 0x24);
  EXPECT_EQ(Cpu.P & FlagI, FlagI);

  PrepareVectors();
  cpu_test::StartAt(0x8000, 0x34);  // an NMI ignores I and clears B in the pushed byte
  RequestNmi();
  cpu_test::Step();
  EXPECT_EQ(Cpu.PC, kNmiHandler);
  // 0x34 without B (0x10) is 0x24.
  EXPECT_EQ(cpu_test::Ram[0x1FB], 0x24);
}

// Each row: program at 0x8000, starting P, stack bytes above S=0xFA, the step before which
// the IRQ line goes up, and PC after each step.
struct IrqCase {
  const char* name;
  std::vector<uint8_t> code;
  uint8_t p;
  std::vector<uint8_t> stack;  // RAM 0x1FB.. (pulled by PLP/RTI)
  // Counted from 0: with 1, the first instruction has already finished when the line rises.
  int raiseBeforeStep;
  // Its length also sets how many steps the case runs.
  std::vector<uint16_t> pcs;
};

const IrqCase kIrqCases[] = {
    {"taken at once while I is clear", {0xEA}, 0x20, {}, 0, {kIrqHandler}},
    {"held off while I is set", {0xEA, 0xEA}, 0x24, {}, 0, {0x8001, 0x8002}},
    {"raised during SEI: still taken right after it", {0x78, 0xEA}, 0x20, {}, 1, {0x8001, kIrqHandler}},
    {"after CLI one more instruction runs", {0x58, 0xEA, 0xEA}, 0x24, {}, 0, {0x8001, 0x8002, kIrqHandler}},
    {"after PLP clearing I one more instruction runs",
     {0x28, 0xEA, 0xEA},
     0x24,
     {0x00},
     0,
     {0x8001, 0x8002, kIrqHandler}},
    {"after RTI clearing I it is taken at once", {0x40}, 0x24, {0x20, 0x00, 0x81}, 0, {0x8100, kIrqHandler}},
    {"PLP setting I still lets one through", {0x28, 0xEA}, 0x20, {0x04}, 1, {0x8001, kIrqHandler}},
};

// The row's program, registers and stack on a fresh machine.
void LoadIrqCase(const IrqCase& c) {
  PrepareVectors();
  for (size_t i = 0; i < c.code.size(); i++) cpu_test::Memory[0x8000 + i] = c.code[i];
  cpu_test::StartAt(0x8000, c.p, 0xFA);
  for (size_t i = 0; i < c.stack.size(); i++) cpu_test::Ram[0x1FB + i] = c.stack[i];
}

TEST(Interrupts, IrqLineTestedAgainstTheFlagsOfTheLastFetch) {
  for (const IrqCase& c : kIrqCases) {
    SCOPED_TRACE(c.name);
    LoadIrqCase(c);
    for (size_t step = 0; step < c.pcs.size(); step++) {
      if (int(step) == c.raiseBeforeStep) RaiseIrq(IrqBoard);
      cpu_test::Step();
      EXPECT_EQ(Cpu.PC, c.pcs[step]) << "after step " << step;
    }
    EXPECT_EQ(Cpu.interruptRequests, IrqBoard) << "the line stays up until its owner clears it";
  }
}

// The same rows within one run of many instructions, the line raised by a cycle hook during
// the fetch of the step before (as a board's counter raises it): the run looks at the
// requests between instructions exactly where single steps do.
std::vector<uint16_t> FetchesWithinOneRun;
int RaiseAtFetch;

void RecordFetchAndRaise(int) {
  FetchesWithinOneRun.push_back(cpu_test::Trace.back().address);
  if (int(FetchesWithinOneRun.size()) == RaiseAtFetch) RaiseIrq(IrqBoard);
}

TEST(Interrupts, IrqLineTestedAgainstTheFlagsOfTheLastFetchWithinOneRun) {
  for (const IrqCase& c : kIrqCases) {
    SCOPED_TRACE(c.name);
    LoadIrqCase(c);
    // The opcode fetches the single steps make: one before each step that is not the
    // interrupt sequence, then the handler's first.
    std::vector<uint16_t> expected;
    uint16_t at = 0x8000;
    bool taken = false;
    for (uint16_t pc : c.pcs) {
      if (pc == kIrqHandler) {
        taken = true;
        break;
      }
      expected.push_back(at);
      at = pc;
    }
    if (taken) expected.push_back(kIrqHandler);
    FetchesWithinOneRun.clear();
    RaiseAtFetch = c.raiseBeforeStep;
    if (c.raiseBeforeStep == 0) RaiseIrq(IrqBoard);
    CpuCycleHook = RecordFetchAndRaise;
    Cpu.cycleBudget = 0;
    CpuInterpreter(60);  // 20 cycles: the longest row and a few more instructions
    CpuCycleHook = nullptr;
    ASSERT_GE(FetchesWithinOneRun.size(), expected.size());
    EXPECT_EQ(
        std::vector<uint16_t>(FetchesWithinOneRun.begin(), FetchesWithinOneRun.begin() + expected.size()),
        expected);
    if (!taken) {
      EXPECT_EQ(std::count(FetchesWithinOneRun.begin(), FetchesWithinOneRun.end(), kIrqHandler), 0);
    }
  }
}

TEST(Interrupts, PushedFlagsAfterSeiHaveISet) {
  PrepareVectors();
  cpu_test::Memory[0x8000] = 0x78;
  cpu_test::StartAt(0x8000, 0x20, 0xFD);
  cpu_test::Step();
  RaiseIrq(IrqBoard);
  cpu_test::Step();
  ASSERT_EQ(Cpu.PC, kIrqHandler);
  EXPECT_EQ(cpu_test::Ram[0x1FB], 0x24);
}

// Raises the line in the middle of an instruction, which a test cannot do between steps, and still
// returns the true vector byte.
uint8_t RaiseIrqOnVectorRead(uint32_t address) {
  RaiseIrq(IrqBoard);
  return cpu_test::Memory[address];
}

TEST(Interrupts, BrkLetsTheHandlersFirstInstructionRun) {
  PrepareVectors();
  MapReadRange(0xFFFE, 0xFFFE, RaiseIrqOnVectorRead);  // the line goes up during BRK
  cpu_test::Memory[0x8000] = 0x00;
  cpu_test::StartAt(0x8000, 0x20);
  cpu_test::Step();
  ASSERT_EQ(Cpu.PC, kIrqHandler);
  EXPECT_EQ(cpu_test::Ram[0x1FB], 0x30) << "BRK pushes B and bit 5";
  EXPECT_EQ(Cpu.prevP & FlagI, FlagI);
  cpu_test::Step();
  EXPECT_EQ(Cpu.PC, kIrqHandler + 1) << "no IRQ before the handler's first instruction";
}

TEST(Interrupts, DebugIrqIsOneShot) {
  PrepareVectors();
  cpu_test::StartAt(0x8000, 0x24);
  RequestDebugIrq();
  cpu_test::Step();
  EXPECT_EQ(Cpu.PC, 0x8001) << "dropped while I is set";
  EXPECT_EQ(Cpu.interruptRequests, 0);

  cpu_test::StartAt(0x8000, 0x20);
  RequestDebugIrq();
  cpu_test::Step();
  EXPECT_EQ(Cpu.PC, kIrqHandler);
  EXPECT_EQ(Cpu.interruptRequests, 0);
}

TEST(Interrupts, JamKeepsPcAndPendingNmiUntilReset) {
  PrepareVectors();
  cpu_test::Memory[0x8000] = 0x02;
  cpu_test::StartAt(0x8000, 0x20);
  cpu_test::Step();
  EXPECT_EQ(Cpu.PC, 0x8000);
  EXPECT_EQ(Cpu.jammed, 1);
  EXPECT_EQ(CpuTimestamp, 257u);
  RequestNmi();
  RaiseIrq(IrqBoard);
  for (int i = 0; i < 3; i++) cpu_test::Step();
  EXPECT_EQ(Cpu.PC, 0x8000);
  EXPECT_EQ(CpuTimestamp, 4u * 257u) << "re-executed at 257 cycles each time";
  EXPECT_EQ(Cpu.interruptRequests, ReqNmi | IrqBoard);

  RequestCpuReset();
  EXPECT_EQ(Cpu.interruptRequests, ReqReset) << "a reset drops every other request";
  // The reset takes no cycles, so the same step goes on to run the NOP at the target, hence the +
  // 1.
  cpu_test::Step();
  EXPECT_EQ(Cpu.jammed, 0);
  EXPECT_EQ(Cpu.PC, kResetTarget + 1);
}

}  // namespace
