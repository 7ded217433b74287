// The debug-hooked interpreter: instruction hook, the dry pass that lets breakpoints look
// before an instruction acts, and hooks that change while it runs.
#include <gtest/gtest.h>

#include "cpu_harness.h"

namespace {

// A stand-in register block: a status port whose read clears its flag (unless only
// peeking) and a data port that counts writes.
uint8_t StatusFlag = 0;
int DataPortWrites = 0;
std::vector<int> StatusReadPeekModes;

uint8_t ReadStatus(uint32_t) {
  StatusReadPeekModes.push_back(PeekMode);
  uint8_t value = StatusFlag;
  if (!PeekMode) StatusFlag = 0;
  return value;
}
void WriteDataPort(uint32_t, uint8_t) { DataPortWrites++; }

struct HookCall {
  char kind;
  uint16_t address;
  int32_t preExecuting;
};
std::vector<HookCall> HookCalls;
void (*OnDryPassAccess)() = nullptr;  // a "breakpoint callback"

uint8_t DebugRead(CpuState* cpu, uint32_t address) {
  HookCalls.push_back({'r', uint16_t(address), cpu->preExecuting});
  if (cpu->preExecuting && OnDryPassAccess) OnDryPassAccess();
  return ReadHandlers[address](address);
}
void DebugWrite(CpuState* cpu, uint32_t address, uint8_t value) {
  HookCalls.push_back({'w', uint16_t(address), cpu->preExecuting});
  if (cpu->preExecuting) {
    if (OnDryPassAccess) OnDryPassAccess();
    return;
  }
  WriteHandlers[address](address, value);
}

void Prepare(std::initializer_list<uint8_t> code) {
  cpu_test::ResetMachine();
  cpu_test::MapRecordingMemory();
  MapReadRange(0x2002, 0x2002, ReadStatus);
  MapWriteRange(0x2006, 0x2006, WriteDataPort);
  StatusFlag = 0x80;
  DataPortWrites = 0;
  StatusReadPeekModes.clear();
  HookCalls.clear();
  OnDryPassAccess = nullptr;
  cpu_test::Poke(0x8000, code);
  cpu_test::SetVector(0xFFFA, 0x9000);
  cpu_test::Poke(0x9000, {0xEA});
  cpu_test::StartAt(0x8000, 0x24);
  SetCpuHooks(nullptr, DebugRead, DebugWrite);
}

std::vector<HookCall> CallsAt(uint16_t address) {
  std::vector<HookCall> calls;
  for (const HookCall& c : HookCalls)
    if (c.address == address) calls.push_back(c);
  return calls;
}

TEST(DryPass, RegisterWriteSeenTwiceByTheHookButDoneOnce) {
  Prepare({0x8D, 0x06, 0x20});  // STA $2006
  cpu_test::Step();
  SetCpuHooks(nullptr, nullptr, nullptr);
  std::vector<HookCall> calls = CallsAt(0x2006);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].preExecuting, 1);
  EXPECT_EQ(calls[1].preExecuting, 0);
  EXPECT_EQ(DataPortWrites, 1);
}

TEST(DryPass, ReadSideEffectOnlyInTheRealPass) {
  Prepare({0xAD, 0x02, 0x20});  // LDA $2002
  cpu_test::Step();
  SetCpuHooks(nullptr, nullptr, nullptr);
  EXPECT_EQ(StatusReadPeekModes, (std::vector<int>{1, 0}));
  EXPECT_EQ(Cpu.A, 0x80) << "the real pass read the flag still set";
  EXPECT_EQ(StatusFlag, 0);
  EXPECT_EQ(PeekMode, 0);
}

TEST(DryPass, RollsBackRegistersJamAndTimeButKeepsRequests) {
  Prepare({0x02});  // JAM
  OnDryPassAccess = [] { RequestNmi(); };
  uint32_t jammedAtRealFetch = 2;
  static uint32_t* seen;
  seen = &jammedAtRealFetch;
  CpuCycleHook = [](int) { *seen = Cpu.jammed; };
  cpu_test::Step();
  EXPECT_EQ(jammedAtRealFetch, 0u) << "the dry pass left jammed alone";
  EXPECT_EQ(Cpu.jammed, 1);
  EXPECT_EQ(CpuTimestamp, 257u) << "the dry pass charged nothing";
  EXPECT_EQ(Cpu.interruptRequests, ReqNmi);
  CpuCycleHook = nullptr;

  // A request raised by a breakpoint: the instruction still runs, then the NMI comes.
  Prepare({0xA9, 0x05, 0xEA});  // LDA #5
  OnDryPassAccess = [] { RequestNmi(); };
  cpu_test::Step();
  EXPECT_EQ(Cpu.A, 5);
  EXPECT_EQ(Cpu.PC, 0x8002);
  OnDryPassAccess = nullptr;
  HookCalls.clear();
  cpu_test::Step();
  EXPECT_EQ(Cpu.PC, 0x9000);
  SetCpuHooks(nullptr, nullptr, nullptr);
  // The interrupt sequence's pushes and vector reads go through the hooks too.
  ASSERT_EQ(HookCalls.size(), 5u);
  EXPECT_EQ(HookCalls[0].address, 0x01FD);
  EXPECT_EQ(HookCalls[2].address, 0x01FB);
  EXPECT_EQ(HookCalls[2].kind, 'w');
  EXPECT_EQ(HookCalls[2].preExecuting, 0);
  EXPECT_EQ(HookCalls[4].address, 0xFFFB);
}

TEST(DryPass, ZeroPageAndStackReachTheWriteHook) {
  Prepare({0x85, 0x10, 0x48});  // STA $10, PHA
  Cpu.A = 0x3C;
  cpu_test::Step();
  cpu_test::Step();
  SetCpuHooks(nullptr, nullptr, nullptr);
  EXPECT_EQ(CallsAt(0x0010).size(), 2u);
  EXPECT_EQ(CallsAt(0x01FD).size(), 2u);
  EXPECT_EQ(cpu_test::Ram[0x10], 0x3C);
  EXPECT_EQ(cpu_test::Ram[0x1FD], 0x3C);
}

TEST(DryPass, WriteDroppedWhenTheWriteHookGoesAwayMidPass) {
  // Removed by the callback at the opcode fetch of the dry pass: the interpreter itself
  // drops that pass's write, and the removal survives into the real pass.
  Prepare({0x8D, 0x06, 0x20, 0x8D, 0x06, 0x20});
  OnDryPassAccess = [] { SetCpuHooks(nullptr, DebugRead, nullptr); };
  cpu_test::Step();
  EXPECT_EQ(Cpu.writeHook, nullptr);
  EXPECT_EQ(DataPortWrites, 1);
  EXPECT_EQ(CallsAt(0x2006).size(), 0u);

  // A read hook alone (the write hook never set): still one write per instruction.
  OnDryPassAccess = nullptr;
  cpu_test::Step();
  EXPECT_EQ(DataPortWrites, 2);
  SetCpuHooks(nullptr, nullptr, nullptr);
  EXPECT_EQ(CpuInterpreter, RunCpuPlain);
}

TEST(DryPass, AllHooksRemovedMidRunTakeEffectAtTheNextAccess) {
  Prepare({0xEA, 0xEA, 0xEA, 0xEA});
  OnDryPassAccess = [] { SetCpuHooks(nullptr, nullptr, nullptr); };
  CpuInterpreter(3 * 6);  // enough for three NOPs in one run
  EXPECT_EQ(Cpu.PC, 0x8003);
  EXPECT_EQ(HookCalls.size(), 1u) << "only the first dry-pass fetch went through the hook";
}

std::vector<uint16_t> InstructionPcs;
void RecordInstruction(CpuState* cpu) { InstructionPcs.push_back(cpu->PC); }

TEST(DryPass, InstructionHookAloneRunsBeforeEachInstructionWithoutDryPass) {
  Prepare({0xA9, 0x01, 0xAD, 0x02, 0x20, 0xEA});  // LDA #1, LDA $2002, NOP
  SetCpuHooks(RecordInstruction, nullptr, nullptr);
  InstructionPcs.clear();
  EXPECT_EQ(CpuInterpreter, RunCpuHooked);
  CpuInterpreter(3 * 8);
  SetCpuHooks(nullptr, nullptr, nullptr);
  EXPECT_EQ(InstructionPcs, (std::vector<uint16_t>{0x8000, 0x8002, 0x8005}));
  EXPECT_EQ(StatusReadPeekModes, (std::vector<int>{0})) << "no dry pass";
  EXPECT_EQ(CpuTimestamp, 2u + 4 + 2);
}

TEST(DryPass, PlainInterpreterNeverCallsTheHooks) {
  Prepare({0x8D, 0x06, 0x20});
  Cpu.readHook = DebugRead;  // set behind SetCpuHooks' back
  Cpu.writeHook = DebugWrite;
  CpuInterpreter = RunCpuPlain;
  cpu_test::Step();
  EXPECT_TRUE(HookCalls.empty());
  EXPECT_EQ(DataPortWrites, 1);
  SetCpuHooks(nullptr, nullptr, nullptr);
}

}  // namespace
