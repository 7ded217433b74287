// Breakpoints served by the processor's debug hooks: they fire in the dry pass, before the
// instruction has changed a register or a byte, once per access, and the list keeps its order.
#include <vector>

#include "core/debugger/debugger.h"
#include "core/ppu/ppu.h"
#include "debugger_harness.h"

namespace debugger_test {
namespace {

struct Hit {
  CpuState before;  // what the callback was given
  int32_t flags;
  uint32_t address;
  uint8_t liveA;    // Cpu.A at the moment of the hit
  uint8_t watched;  // the byte at WatchAddress at the moment of the hit
  uint8_t ppuStatus;
  int32_t peekMode;
};
std::vector<Hit> Hits;
uint16_t WatchAddress = 0x0300;

void RecordHit(CpuState* state, int32_t flags, uint32_t address) {
  Hits.push_back({*state, flags, address, Cpu.A, Byte(WatchAddress), PpuStatus, PeekMode});
}
void SecondCallback(CpuState*, int32_t, uint32_t) { Hits.push_back({}); }
void DeleteFirstOnHit(CpuState* state, int32_t flags, uint32_t address) {
  RecordHit(state, flags, address);
  DeleteBreakpoint(0);
}

int InstructionHookCalls = 0;
void CountInstructions(CpuState*) { InstructionHookCalls++; }

class Breakpoints : public DebuggerTest {
 protected:
  void SetUp() override {
    DebuggerTest::SetUp();
    Hits.clear();
    WatchAddress = 0x0300;
    InstructionHookCalls = 0;
  }
};

TEST_F(Breakpoints, ReadFiresBeforeTheRegisterChanges) {
  Load(0x8000, {0xAD, 0x00, 0x03});  // LDA $0300
  Load(0x0300, {0x77});
  StartAt(0x8000, 0x11);
  ASSERT_EQ(AddBreakpoint(BreakOnRead, 0x0300, 0x0300, RecordHit), 1);
  Step();
  ASSERT_EQ(Hits.size(), 1u);  // the real pass reports nothing
  EXPECT_EQ(Hits[0].address, 0x0300u);
  EXPECT_EQ(Hits[0].flags, BreakOnRead);
  EXPECT_EQ(Hits[0].before.PC, 0x8000);
  EXPECT_EQ(Hits[0].before.A, 0x11);
  EXPECT_EQ(Hits[0].liveA, 0x11);
  EXPECT_EQ(Hits[0].peekMode, 1);
  EXPECT_EQ(Cpu.A, 0x77);
  EXPECT_EQ(Cpu.PC, 0x8003);
}

// The write is seen by the hook in both passes but lands once, after the callback.
TEST_F(Breakpoints, WriteFiresBeforeMemoryChangesAndLandsOnce) {
  Load(0x8000, {0x8D, 0x00, 0x03, 0x8D, 0x00, 0x90});  // STA $0300; STA $9000
  Load(0x0300, {0x01});
  StartAt(0x8000, 0x5A);
  AddBreakpoint(BreakOnWrite, 0x0200, 0x03FF, RecordHit);
  AddBreakpoint(BreakOnWrite, 0x9000, 0x9000, RecordHit);
  Step();
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Hits[0].watched, 0x01);
  EXPECT_EQ(Hits[0].address, 0x0300u);
  EXPECT_EQ(Byte(0x0300), 0x5A);
  Step();
  ASSERT_EQ(Hits.size(), 2u);
  ASSERT_EQ(BoardWrites.size(), 1u);  // the board register is written once, in the real pass
  EXPECT_EQ(BoardWrites[0].address, 0x9000);
}

// Zero page goes through the hooks (the plain interpreter writes it straight into RAM); an
// absolute read-modify-write reports both of its writes, each before anything was stored.
TEST_F(Breakpoints, ZeroPageWriteAndReadModifyWrite) {
  Load(0x8000, {0xE6, 0x10, 0xEE, 0x00, 0x03});  // INC $10; INC $0300
  Load(0x0010, {0x41});
  Load(0x0300, {0x80});
  WatchAddress = 0x0010;
  StartAt(0x8000);
  AddBreakpoint(BreakOnWrite, 0x0010, 0x0010, RecordHit);
  AddBreakpoint(BreakOnWrite, 0x0300, 0x0300, RecordHit);
  Step();
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Hits[0].watched, 0x41);
  EXPECT_EQ(Byte(0x0010), 0x42);
  WatchAddress = 0x0300;
  Step();
  ASSERT_EQ(Hits.size(), 3u);
  EXPECT_EQ(Hits[1].watched, 0x80);
  EXPECT_EQ(Hits[2].watched, 0x80);
  EXPECT_EQ(Byte(0x0300), 0x81);
}

// "PC Same" turns a read breakpoint into an execution breakpoint: a load from $8003 does not
// stop, the instruction at $8003 does (on its opcode fetch only).
TEST_F(Breakpoints, PcSameFiresOnExecutionOnly) {
  Load(0x8000, {0xAD, 0x03, 0x80, 0xA9, 0x03});  // LDA $8003; LDA #$03
  StartAt(0x8000);
  AddBreakpoint(BreakOnRead | BreakPcSame, 0x8003, 0x8004, RecordHit);
  Step();
  EXPECT_TRUE(Hits.empty());
  Step();
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Hits[0].address, 0x8003u);
  EXPECT_EQ(Hits[0].before.PC, 0x8003);
  EXPECT_EQ(Hits[0].before.A, 0xA9);  // loaded by the first instruction; the second not yet run
}

// One access reports only the first matching breakpoint in list order; kinds are kept apart.
TEST_F(Breakpoints, FirstInListOrderAndKindsApart) {
  Load(0x8000, {0xAD, 0x00, 0x03});
  StartAt(0x8000);
  AddBreakpoint(BreakOnWrite, 0x0300, 0x0300, SecondCallback);
  AddBreakpoint(BreakOnRead, 0x0200, 0x03FF, RecordHit);
  AddBreakpoint(BreakOnRead, 0x0300, 0x0300, SecondCallback);
  Step();
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Hits[0].flags, BreakOnRead);
}

// The dry pass reads the status register with PeekMode set: vertical blank and the write
// toggle are still there when the callback runs; the real pass clears them.
TEST_F(Breakpoints, PpuStatusReadSideEffectOnlyInTheRealPass) {
  Load(0x8000, {0xAD, 0x02, 0x20});  // LDA $2002
  StartAt(0x8000);
  AddBreakpoint(BreakOnRead, 0x2002, 0x2002, RecordHit);
  Step();
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Hits[0].ppuStatus & 0x80, 0x80);
  EXPECT_EQ(Cpu.A & 0x80, 0x80);
  EXPECT_EQ(PpuStatus & 0x80, 0);
  EXPECT_EQ(WriteToggle, 0);
  EXPECT_EQ(PeekMode, 0);
}

// A callback may delete its own breakpoint: the walk ends, the instruction still runs and
// the hooks are gone from the next access on.
TEST_F(Breakpoints, CallbackDeletingItsBreakpoint) {
  Load(0x8000, {0x8D, 0x00, 0x03, 0x8D, 0x00, 0x03});
  StartAt(0x8000, 0x33);
  AddBreakpoint(BreakOnWrite, 0x0300, 0x0300, DeleteFirstOnHit);
  Step();
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Byte(0x0300), 0x33);
  EXPECT_EQ(Cpu.readHook, nullptr);
  EXPECT_EQ(Cpu.writeHook, nullptr);
  Step();
  EXPECT_EQ(Hits.size(), 1u);
}

TEST_F(Breakpoints, HooksFollowTheListAndTheInstructionHook) {
  SetInstructionHook(CountInstructions);
  EXPECT_EQ(CpuInterpreter, RunCpuHooked);
  AddBreakpoint(BreakOnRead, 0x10, 0x10, RecordHit);
  EXPECT_EQ(Cpu.readHook, BreakpointReadHook);
  EXPECT_EQ(Cpu.writeHook, BreakpointWriteHook);
  EXPECT_EQ(Cpu.instructionHook, CountInstructions);
  EXPECT_EQ(DeleteBreakpoint(1), 0);
  EXPECT_EQ(DeleteBreakpoint(-1), 0);
  EXPECT_EQ(DeleteBreakpoint(0), 1);
  // The only breakpoint gone, the debugger window's hook stays.
  EXPECT_EQ(Cpu.instructionHook, CountInstructions);
  EXPECT_EQ(Cpu.readHook, nullptr);
  EXPECT_EQ(Cpu.writeHook, nullptr);
  Load(0x8000, {0xEA});
  StartAt(0x8000);
  Step();
  EXPECT_EQ(InstructionHookCalls, 1);
  SetInstructionHook(nullptr);
  EXPECT_EQ(CpuInterpreter, RunCpuPlain);
  // Breakpoints without the window keep the breakpoint hooks only.
  AddBreakpoint(BreakOnRead, 0x10, 0x10, RecordHit);
  SetInstructionHook(nullptr);
  EXPECT_EQ(Cpu.readHook, BreakpointReadHook);
  EXPECT_EQ(Cpu.instructionHook, nullptr);
}

struct Listed {
  int32_t flags;
  uint32_t start, end;
};
std::vector<Listed> ListedLines;
void ListLine(int32_t flags, uint32_t start, uint32_t end, BreakpointCallback) {
  ListedLines.push_back({flags, start, end});
}

// Deleting from the middle and the tail keeps the order and lets new ones append at the end.
TEST_F(Breakpoints, ListOrderAfterDeletes) {
  AddBreakpoint(1, 0x100, 0x100, RecordHit);
  AddBreakpoint(2, 0x200, 0x2FF, RecordHit);
  AddBreakpoint(5, 0x300, 0x300, RecordHit);
  EXPECT_EQ(DeleteBreakpoint(2), 1);  // tail
  EXPECT_EQ(DeleteBreakpoint(0), 1);  // head
  AddBreakpoint(1, 0x400, 0x400, RecordHit);
  ListedLines.clear();
  ListBreakpoints(ListLine);
  ASSERT_EQ(ListedLines.size(), 2u);
  EXPECT_EQ(ListedLines[0].start, 0x200u);
  EXPECT_EQ(ListedLines[0].end, 0x2FFu);
  EXPECT_EQ(ListedLines[1].start, 0x400u);

  EXPECT_EQ(ModifyBreakpoint(1, 4, 0x500, 0x5FF, SecondCallback), 1);
  EXPECT_EQ(ModifyBreakpoint(2, 4, 0, 0, SecondCallback), 0);
  int32_t flags = 0;
  uint32_t start = 0, end = 0;
  BreakpointCallback callback = nullptr;
  EXPECT_EQ(GetBreakpoint(1, &flags, &start, &end, &callback), 1);
  EXPECT_EQ(flags, 4);
  EXPECT_EQ(start, 0x500u);
  EXPECT_EQ(end, 0x5FFu);
  EXPECT_EQ(callback, SecondCallback);
  EXPECT_EQ(GetBreakpoint(2, &flags, &start, &end, &callback), 0);
}

}  // namespace
}  // namespace debugger_test
