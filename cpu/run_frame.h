// The run frame both interpreters share: budget, the interrupt poll, the opcode fetch and
// its accounting, then one dispatch to the opcode bodies. Templated over an access policy
// (cpu/access.h); the hooked policy adds the instruction hook and the dry pass.
#pragma once

#include <climits>
#include <cstdint>

#include "core/apu/apu.h"
#include "core/machine/machine.h"
#include "cpu/instructions.h"

namespace cpu_ops {

// Runs the current instruction once without effect (hooked interpreter only; defined in
// cpu/interpreter_hooked.cpp).
void RunDryPass();

// NMI and IRQ sequence: 7 cycles, PC and P pushed (B clear, bit 5 set), I set in P only,
// then the vector. The fetch follows directly, so the handler's first instruction always
// runs before another interrupt.
template <class M>
CPU_INLINE uint16_t EnterInterrupt(uint16_t pc, uint32_t vector) {
  using A = Addressing<M>;
  A::AddCycles(7);
  A::Push(uint8_t(pc >> 8));
  A::Push(uint8_t(pc));
  A::Push(uint8_t((Cpu.P & ~FlagB) | FlagU));
  Cpu.P |= FlagI;
  uint16_t low = M::Read(vector);
  uint16_t high = M::Read(vector + 1);
  pc = uint16_t(low | (high << 8));
  M::TrackPc(pc);
  return pc;
}

// ==== Interrupt poll: the one place pending requests are looked at ====
// Called before each opcode fetch while any request bit is up. Only the first request
// that applies is handled: reset, then the delayed NMI (turned into an NMI so exactly one
// more instruction runs), then NMI, then the level-triggered IRQ lines, which are tested
// against the I of the last opcode fetch (so CLI/SEI/PLP act one instruction late).
template <class M>
inline uint16_t PollInterrupts(uint16_t pc) {
  int32_t requests = Cpu.interruptRequests;
  if (requests & ReqReset) {
    // No cycles, no pushes, S/A/X/Y kept: S is 0 after power-on, on purpose.
    uint16_t low = M::Read(0xFFFC);
    uint16_t high = M::Read(0xFFFD);
    pc = uint16_t(low | (high << 8));
    M::TrackPc(pc);
    Cpu.interruptRequests &= ~ReqReset;
    Cpu.jammed = 0;
    Cpu.P = Cpu.prevP = FlagI;
  } else if (requests & ReqNmiDelayed) {
    Cpu.interruptRequests = (Cpu.interruptRequests & ~ReqNmiDelayed) | ReqNmi;
  } else if (requests & ReqNmi) {
    if (!Cpu.jammed) {  // a jammed processor keeps the NMI pending until reset
      pc = EnterInterrupt<M>(pc, 0xFFFA);
      Cpu.interruptRequests &= ~ReqNmi;
    }
  } else if (!(Cpu.prevP & FlagI) && !Cpu.jammed) {
    pc = EnterInterrupt<M>(pc, 0xFFFE);  // the sources stay up until their owners clear them
  }
  Cpu.interruptRequests &= ~IrqDebug;  // one-shot, taken or not
  return pc;
}

// How a run knows its budget is spent. The hooked run charges Cpu.cycleBudget with every
// cycle, so its hooks always see it current. The plain run charges only CpuTimestamp, which
// moves with every cycle the budget loses (fetch, extra cycles, DMA): the budget is spent
// once CpuTimestamp has moved by the whole cycles it held, and Cpu.cycleBudget is settled
// from the cycles counted when the run returns. Nothing reads the budget during a run (the
// picture unit reads it between runs; states are taken between frames). The stop is kept
// in memory, not in a register the opcode bodies would rather have.
inline uint32_t RunStopTimestamp;  // the CpuTimestamp at which the plain run's budget is spent

template <class M>
struct RunClock {
  uint32_t start = CpuTimestamp;
  int32_t budget = Cpu.cycleBudget;

  CPU_INLINE RunClock() {
    if constexpr (!M::kHooked)
      RunStopTimestamp = start + uint32_t(budget + kCpuCycleUnits - 1) / kCpuCycleUnits;
  }
  CPU_INLINE bool Spent() const {
    if constexpr (M::kHooked)
      return Cpu.cycleBudget <= 0;
    else
      return int32_t(CpuTimestamp - RunStopTimestamp) >= 0;
  }
  CPU_INLINE void Settle() const {
    if constexpr (!M::kHooked) Cpu.cycleBudget = budget - int32_t(CpuTimestamp - start) * kCpuCycleUnits;
  }
};

// The cycle hook and the audio step after each opcode fetch. The plain run tests both at
// once: the audio countdown is tested against a limit that is 0 without a cycle hook (the
// audio unit's own test) and above any countdown with one, so that every fetch takes the
// full step. The limit is set when a run starts; boards set the hook when they are started
// or powered, never during a run.
inline int32_t FetchStepLimit;

template <class M>
CPU_INLINE void StepAfterFetch(int32_t elapsed) {
  if constexpr (!M::kHooked) {
    int32_t countdown = ApuEventCountdown - elapsed;
    if (countdown > FetchStepLimit) [[likely]] {
      ApuEventCountdown = countdown;
      return;
    }
  }
  if (CpuCycleHook) CpuCycleHook(elapsed);
  AdvanceApu(elapsed);
}

// Whether a poll would act against the flags p: any request but the level IRQ lines, or an
// IRQ line with I clear in p. A level IRQ held while interrupts are masked is the common
// standing request (the frame counter's flag in many games): with nothing else pending the
// poll would do nothing, so it is skipped.
CPU_INLINE bool InterruptPollActs(uint8_t p) {
  return Cpu.interruptRequests &&
         ((Cpu.interruptRequests & (ReqReset | ReqNmiDelayed | ReqNmi | IrqDebug)) || !(p & FlagI));
}
// The poll before the next fetch looks at the I of the last opcode fetch.
CPU_INLINE bool InterruptPollDue() { return InterruptPollActs(Cpu.prevP); }

// Whether to look at the requests before this fetch. The hooked run looks before every fetch,
// since a hook may change P behind the processor's back. The plain run looks only while
// CpuPollArmed is set: while a poll could act, and once after anything that may have made one
// able to (a request raised, I cleared), so a request masked by I that stands for a whole
// frame costs nothing per instruction.
template <class M>
CPU_INLINE bool LookAtInterrupts() {
  if constexpr (M::kHooked)
    return true;
  else
    return CpuPollArmed != 0;
}

// ==== Idle laps: wait loops of the plain run, skipped whole ====
// Games idle in `JMP *` or in a load and a conditional branch back to it (`LDA flag / BMI`)
// until an interrupt changes the flag. With the code and the loaded byte in direct pages
// (plain memory, no handler to see the reads) nothing but the processor runs during a lap,
// so every lap leaves memory, registers, P, prevP and the data bus as the one before and
// moves only the clocks. A lap can therefore be skipped by charging its cycles, as long as
// nothing would have happened during it: no poll that acts (requests and the I of prevP
// stay as they are), no cycle hook, no audio event (its countdown stays above 0 after every
// fetch; the DMC fetch and the frame IRQ come from there) and the run's stop not reached.
// Only laps that end before all of these are skipped; the loop runs the rest one by one, so
// every event falls on the cycle it did. Called by the plain JMP and taken branches that land
// where a wait loop would start, with the address of the jump (`branch`) and its charges
// already made.
inline void SkipIdleLaps(uint16_t head, uint16_t branch) {
  // Most calls come too near the stop or an audio event for even the shortest lap (`JMP *`,
  // 3 cycles; a branch leaves at most 2 pending): those leave at once.
  const int32_t toStop = int32_t(RunStopTimestamp - CpuTimestamp) - 1;
  if (toStop < 3 || ApuEventCountdown - Cpu.pendingCycles + 1 < 3) return;
  if (CpuCycleHook || InterruptPollDue()) return;
  const bool selfJump = branch == head;
  const uint32_t last = uint32_t(branch) + (selfJump ? 2 : 1);  // the loop's last code byte
  const uint8_t* code = DirectReadPages[head >> 11];
  if (last > 0xFFFF || !code || code != DirectReadPages[last >> 11]) return;
  const uint8_t first = code[head];

  uint8_t* loaded = nullptr;  // the register the load sets
  uint8_t value = 0, p = Cpu.P, extra = 0;
  int32_t lap = CycleTable[first];
  if (!selfJump) {  // else `JMP *`
    // LDY, LDA or LDX, zero page or absolute ($A4-$A6, $AC-$AE).
    if ((first & 0xF4) != 0xA4 || (first & 3) == 3) return;
    uint8_t* const registers[3] = {&Cpu.Y, &Cpu.A, &Cpu.X};
    loaded = registers[first & 3];
    const bool absolute = first & 0x08;
    if (branch - head != (absolute ? 3 : 2)) return;
    const uint32_t address = absolute ? code[head + 1] | (code[head + 2] << 8) : code[head + 1];
    const uint8_t* data = absolute ? DirectReadPages[address >> 11] : RAM;
    if (!data) return;
    value = data[address];
    p = uint8_t((Cpu.P & ~(FlagN | FlagZ)) | NzFlagTable[value]);
    // A conditional branch: bits 7-6 pick N, V, C or Z, bit 5 the value it is taken on.
    static constexpr uint8_t kBranchFlags[4] = {FlagN, FlagV, FlagC, FlagZ};
    const uint8_t opcode = code[branch];
    if ((opcode & 0x1F) != 0x10 || !(p & kBranchFlags[opcode >> 6]) != !(opcode & 0x20)) return;
    extra = ((head ^ (branch + 2)) & 0xFF00) ? 2 : 1;
    lap += CycleTable[opcode] + extra;
  }

  // Laps that end before the stop, and after whose every fetch the audio countdown stays
  // above 0: the fetches count it down by the lap's cycles, the first also by what the last
  // instruction left pending, and the last lap leaves its branch cycles pending.
  const int32_t toEvent = ApuEventCountdown - Cpu.pendingCycles + extra - 1;
  const int32_t laps = (toStop < toEvent ? toStop : toEvent) / lap;
  if (laps <= 0) return;
  CpuTimestamp += uint32_t(laps * lap);
  ApuEventCountdown -= laps * lap + Cpu.pendingCycles - extra;
  Cpu.pendingCycles = extra;
  // The state the last lap leaves: the load's register and flags (P at the branch's fetch is
  // prevP; the poll looks only at its I, which the load leaves), the last byte read.
  if (loaded) *loaded = value;
  Cpu.P = Cpu.prevP = p;
  Cpu.dataBus = code[last];
}

template <class M>
inline void RunCpu(int32_t dots) {
  Cpu.cycleBudget += dots * (PalEmulation ? 15 : 16);
  if (Cpu.cycleBudget <= 0) return;  // the deficit carries over
  const RunClock<M> clock;
  FetchStepLimit = CpuCycleHook ? INT32_MAX : 0;
  uint16_t pc = Cpu.PC;
  if constexpr (!M::kHooked) RequestCpuPoll();  // a look before the first fetch
  for (;;) {
    if (LookAtInterrupts<M>()) {
      if (InterruptPollDue()) {
        pc = PollInterrupts<M>(pc);
        if (clock.Spent()) {
          Cpu.prevP = Cpu.P;
          Cpu.PC = pc;
          clock.Settle();
          return;
        }
      }
      // The poll after the next fetch looks at the I that fetch keeps: P's as it stands
      // unless the next instruction changes I (CLI, PLP and RTI arm the look when they run).
      if constexpr (!M::kHooked) CpuPollArmed = InterruptPollActs(Cpu.P);
    }
    if constexpr (M::kHooked) {
      Cpu.PC = pc;
      if (Cpu.instructionHook) Cpu.instructionHook(&Cpu);
      if (Cpu.readHook || Cpu.writeHook) RunDryPass();
      pc = Cpu.PC;  // the debugger may have moved it
    }

    // Opcode fetch. Cycles added by the previous instruction, an interrupt sequence or DMA
    // reach the cycle hooks only now, together with this opcode's base cycles.
    Cpu.prevP = Cpu.P;
    uint8_t opcode = M::Read(pc);
    int32_t cycles = CycleTable[opcode];
    int32_t elapsed = Cpu.pendingCycles + cycles;
    if constexpr (M::kHooked) Cpu.cycleBudget -= CycleUnitTable[opcode];
    CpuTimestamp += uint32_t(cycles);
    Cpu.pendingCycles = 0;
    StepAfterFetch<M>(elapsed);

    M::TrackPc(uint16_t(pc + 1));
    pc = ExecuteInstruction<M>(opcode, uint16_t(pc + 1));
    if (clock.Spent()) break;  // an instruction started with budget runs to its end
  }
  Cpu.PC = pc;
  clock.Settle();
}

}  // namespace cpu_ops
