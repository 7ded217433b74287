// The debugger's interpreter: the same bodies with every access through the read/write
// hooks (or the handler tables), the instruction hook before each instruction, and a dry
// pass that lets breakpoints fire before the instruction changes anything.
#include "core/machine/cpu_memory.h"
#include "cpu/run_frame.h"

namespace cpu_ops {

// Runs the instruction at Cpu.PC with PeekMode and preExecuting set and rolls everything
// back but the interrupt requests and the hook pointers, which a breakpoint callback may
// have changed. The write hook drops writes while preExecuting (HookedAccess drops them
// itself when there is none); no base cycles, no cycle hooks.
void RunDryPass() {
  CpuStateBackup = Cpu;
  uint32_t timestamp = CpuTimestamp;
  {
    PeekScope peek;  // restores the caller's PeekMode, which may already be 1
    Cpu.preExecuting = 1;
    uint16_t pc = Cpu.PC;
    uint8_t opcode = HookedAccess::Read(pc);
    HookedAccess::TrackPc(uint16_t(pc + 1));
    ExecuteInstruction<HookedAccess>(opcode, uint16_t(pc + 1));
    CpuStateBackup.interruptRequests = Cpu.interruptRequests;
    CpuStateBackup.instructionHook = Cpu.instructionHook;
    CpuStateBackup.readHook = Cpu.readHook;
    CpuStateBackup.writeHook = Cpu.writeHook;
    Cpu = CpuStateBackup;
    CpuTimestamp = timestamp;
  }
}

}  // namespace cpu_ops

void RunCpuHooked(int32_t dots) { cpu_ops::RunCpu<HookedAccess>(dots); }
