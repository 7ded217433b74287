// Processor state, interrupt requests, DMA accesses, power-up and hook installation.
#include "cpu/cpu.h"

#include <cstring>

#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

// Holds the processor state both interpreters share and the calls by which other units act on it.
// DMA accesses go through the handler tables and charge the same clocks the interpreters run on.
// Raising a request only sets bits and arms the poll; PollInterrupts acts on them before a later
// fetch. InitCpu clears the whole record, hooks included, while PowerUpCpu keeps the hooks and
// leaves loading PC to the reset request.
CpuState Cpu;
CpuState CpuStateBackup;
uint32_t CpuTimestamp = 0;
uint64_t CpuTimestampBase = 0;
int32_t CpuPollArmed = 1;
uint8_t NzFlagTable[256];
void (*CpuCycleHook)(int cycles) = nullptr;
void (*CpuInterpreter)(int32_t dots) = RunCpuPlain;

StateVar CpuRegisterStateTable[] = {
    {&Cpu.PC, 2 | StateMultiByte, "PC"},
    {&Cpu.A, 1, "A"},
    {&Cpu.P, 1, "P"},
    {&Cpu.X, 1, "X"},
    {&Cpu.Y, 1, "Y"},
    {&Cpu.S, 1, "S"},
    {nullptr, kRamSize, "RAM"},  // InitCore points this at the RAM block
    {nullptr, 0, nullptr},
};

StateVar CpuInternalStateTable[] = {
    {&Cpu.jammed, 1, "JAMM"},
    {&Cpu.interruptRequests, 4 | StateMultiByte, "IQLB"},
    {&Cpu.pendingCycles, 4 | StateMultiByte, "ICoa"},
    {&Cpu.cycleBudget, 4 | StateMultiByte, "ICou"},
    {&CpuTimestampBase, 8 | StateMultiByte, "TSBS"},
    {&Cpu.prevP, 1, "MooP"},
    {nullptr, 0, nullptr},
};

// One DMA cycle: charged at once, reported to the cycle hooks with the next opcode fetch.
static inline void ChargeDmaCycle() {
  Cpu.pendingCycles += 1;
  Cpu.cycleBudget -= kCpuCycleUnits;
  // The plain run sees DMA time only through this counter: its Settle recomputes cycleBudget from
  // it, overwriting the charge above.
  CpuTimestamp += 1;
}

uint8_t ReadDmaByte(uint32_t address) {
  ChargeDmaCycle();
  // Wraps to 16 bits before indexing the handlers: 0x10002 becomes 0x0002.
  address &= 0xFFFF;
  uint8_t value = ReadHandlers[address](address);
  Cpu.dataBus = value;
  return value;
}

void WriteDmaByte(uint32_t address, uint8_t value) {
  ChargeDmaCycle();
  address &= 0xFFFF;
  WriteHandlers[address](address, value);
}

// A request raised is looked at before the next fetch; one cleared needs no look.
static void Raise(int32_t bits) {
  Cpu.interruptRequests |= bits;
  RequestCpuPoll();
}
void RaiseIrq(int32_t mask) { Raise(mask); }
void ClearIrq(int32_t mask) { Cpu.interruptRequests &= ~mask; }
void RequestNmi() { Raise(ReqNmi); }
void RequestDelayedNmi() { Raise(ReqNmiDelayed); }
void RequestDebugNmi() { Raise(ReqNmi); }
void RequestDebugIrq() { Raise(IrqDebug); }
void RequestCpuReset() {
  // Plain assignment, so other pending NMI and IRQ bits are dropped.
  Cpu.interruptRequests = ReqReset;
  RequestCpuPoll();
}

void InitCpu() {
  std::memset(&Cpu, 0, sizeof Cpu);
  // For example, 0x00 gives FlagZ, 0x80 gives FlagN and 0x01 gives 0.
  for (int v = 0; v < 256; v++) NzFlagTable[v] = v == 0 ? FlagZ : (v & 0x80 ? FlagN : 0);
  CpuInterpreter = RunCpuPlain;
}

void PowerUpCpu() {
  Cpu.jammed = 0;
  Cpu.dataBus = 0;
  Cpu.prevP = Cpu.P = 0;
  Cpu.S = Cpu.Y = Cpu.X = Cpu.A = 0;
  Cpu.PC = 0;
  Cpu.pendingCycles = 0;
  Cpu.cycleBudget = 0;
  CpuTimestamp = 0;
  // The poll handling this loads PC from 0xFFFC and sets P to FlagI, replacing the zeros above. No
  // arming is needed, as RunCpu arms the poll when a run starts.
  Cpu.interruptRequests = ReqReset;
}

void SetCpuHooks(CpuInstructionHook instructionHook, CpuReadHook readHook, CpuWriteHook writeHook) {
  Cpu.instructionHook = instructionHook;
  Cpu.readHook = readHook;
  Cpu.writeHook = writeHook;
  // One hook is enough to select the hooked run; clearing all three returns to the plain one.
  CpuInterpreter = (instructionHook || readHook || writeHook) ? RunCpuHooked : RunCpuPlain;
}

static uint8_t PeekVectorByte(uint32_t address) {
  uint8_t value = ReadHandlers[address](address);
  Cpu.dataBus = value;
  return value;
}

void PeekCpuVectors(uint16_t* reset, uint16_t* irq, uint16_t* nmi) {
  PeekScope peek;
  uint16_t r = PeekVectorByte(0xFFFC);
  // Low byte first: 0x00 at 0xFFFC and 0x80 at 0xFFFD give 0x8000.
  r |= uint16_t(PeekVectorByte(0xFFFD) << 8);
  uint16_t n = PeekVectorByte(0xFFFA);
  n |= uint16_t(PeekVectorByte(0xFFFB) << 8);
  uint16_t i = PeekVectorByte(0xFFFE);
  i |= uint16_t(PeekVectorByte(0xFFFF) << 8);
  *reset = r;
  *nmi = n;
  *irq = i;
}
