// Debugger core: the breakpoint list, the processor's read and write hooks that serve it,
// and the debugger window's per-instruction hook.
#include "core/debugger/debugger.h"

#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "cpu/cpu.h"

BreakpointListHead BreakpointList = {nullptr, nullptr};
DebuggerInstructionFn DebuggerHook = nullptr;

static Breakpoint* FindBreakpoint(int32_t n) {
  if (n < 0) return nullptr;
  Breakpoint* b = BreakpointList.head;
  while (b && n-- > 0) b = b->next;
  return b;
}

int32_t AddBreakpoint(int32_t flags, uint32_t start, uint32_t end, BreakpointCallback callback) {
  Breakpoint* b = static_cast<Breakpoint*>(AllocateOrReport(sizeof(Breakpoint)));
  if (!b) return 0;
  b->next = nullptr;
  b->callback = callback;
  b->start = start;
  b->end = end;
  b->flags = flags;
  if (BreakpointList.tail)
    BreakpointList.tail->next = b;
  else
    BreakpointList.head = b;
  BreakpointList.tail = b;
  // Read and write hooks go in together: the dry pass relies on the write hook to drop
  // its writes.
  SetCpuHooks(DebuggerHook, BreakpointReadHook, BreakpointWriteHook);
  return 1;
}

int32_t DeleteBreakpoint(int32_t n) {
  if (n < 0) return 0;
  Breakpoint* previous = nullptr;
  Breakpoint* b = BreakpointList.head;
  while (b && n-- > 0) previous = b, b = b->next;
  if (!b) return 0;
  if (previous)
    previous->next = b->next;
  else
    BreakpointList.head = b->next;
  if (BreakpointList.tail == b) BreakpointList.tail = previous;
  FreeMemory(b);
  if (!BreakpointList.head) SetCpuHooks(DebuggerHook, nullptr, nullptr);
  return 1;
}

void ListBreakpoints(BreakpointListFn fn) {
  for (Breakpoint* b = BreakpointList.head; b; b = b->next) fn(b->flags, b->start, b->end, b->callback);
}

int32_t ModifyBreakpoint(int32_t n, int32_t flags, uint32_t start, uint32_t end,
                         BreakpointCallback callback) {
  Breakpoint* b = FindBreakpoint(n);
  if (!b) return 0;
  b->flags = flags;
  b->start = start;
  b->end = end;
  b->callback = callback;
  return 1;
}

int32_t GetBreakpoint(int32_t n, int32_t* flags, uint32_t* start, uint32_t* end,
                      BreakpointCallback* callback) {
  Breakpoint* b = FindBreakpoint(n);
  if (!b) return 0;
  if (flags) *flags = b->flags;
  if (start) *start = b->start;
  if (end) *end = b->end;
  if (callback) *callback = b->callback;
  return 1;
}

void SetInstructionHook(DebuggerInstructionFn hook) {
  DebuggerHook = hook;
  if (BreakpointList.head)
    SetCpuHooks(hook, BreakpointReadHook, BreakpointWriteHook);
  else
    SetCpuHooks(hook, nullptr, nullptr);
}

// Reports the first breakpoint of the kind whose range holds the address ("PC Same": only
// the executing instruction's own address). The callback may add or delete breakpoints,
// so the walk ends with it and nothing of the node is touched afterwards.
static void TestBreakpoints(int32_t kind, uint32_t address) {
  for (Breakpoint* b = BreakpointList.head; b; b = b->next) {
    if (!(b->flags & kind) || address < b->start || address > b->end) continue;
    if ((b->flags & BreakPcSame) && address != CpuStateBackup.PC) continue;
    BreakpointCallback callback = b->callback;
    int32_t flags = b->flags;
    if (callback) callback(&CpuStateBackup, flags, address);
    return;
  }
}

// Only the dry pass reports, so a hit is seen before the instruction changes anything; the
// byte read then comes from handlers that see PeekMode and skip their side effects.
uint8_t BreakpointReadHook(CpuState* cpu, uint32_t address) {
  address &= 0xFFFF;
  if (cpu->preExecuting) TestBreakpoints(BreakOnRead, address);
  return ReadHandlers[address](address);
}

void BreakpointWriteHook(CpuState* cpu, uint32_t address, uint8_t value) {
  address &= 0xFFFF;
  if (cpu->preExecuting) {
    TestBreakpoints(BreakOnWrite, address);
    return;  // the dry pass writes nothing
  }
  WriteHandlers[address](address, value);
}
