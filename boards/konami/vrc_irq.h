// The VRC-type interrupt clock: an up-counting 8-bit counter (InesIrqCounter) with a reload
// latch (InesIrqLatch), clocked about once per picture line by a prescaler that runs on CPU
// cycles. Shared by the VRC2/VRC4 boards, VRC6 and VRC7; iNES 27 clocks it per line instead.
#pragma once

#include <cstdint>

// When a clock raises the IRQ: VRC2/VRC4 and VRC7 as soon as the counter has bit 8 set (it
// passed 0xFF, or the latch held bits above 7); VRC6 only when it becomes exactly 0x100.
enum VrcIrqFire : int32_t {
  VrcIrqFireBit8 = 0,
  VrcIrqFireExact = 1,
};

// Prescaler steps of one line: x4 per 455 (113.75 CPU cycles, iNES 21) or x3 per 341
// (113.67 CPU cycles, the others).
constexpr int32_t kVrcIrqScale21 = 4;
constexpr int32_t kVrcIrqPeriod21 = 455;
constexpr int32_t kVrcIrqScale = 3;
constexpr int32_t kVrcIrqPeriod = 341;

// The CPU-cycle hook body of a board: nothing while InesIrqEnable is 0; else *prescaler +=
// cycles x scale, and each time it exceeds period - 1 it drops by period and the counter
// takes one clock. *prescaler is the board's own.
void VrcIrq_Run(int32_t* prescaler, int cycles, int32_t scale, int32_t period, VrcIrqFire fire);
// One clock of the counter: +1, and on the fire rule RaiseIrq(IrqBoard) and reload from the
// latch.
void VrcIrq_Clock(VrcIrqFire fire);
// iNES 27's line clock (its ScanlineHook): counts while bit 1 of InesIrqEnable is set; at
// 0xFF it raises the IRQ and reloads latch + 1 (8 bits), else it adds 1.
void VrcIrq_LineClock();
// The board's prescaler in the save state ("VPSC"): a state loaded part-way through a line
// then clocks the counter at the same cycle. States without it keep the running value.
void VrcIrq_AddPrescalerState(int32_t* prescaler);
// After a state load: holds a restored prescaler to 0 .. period - 1, what a run leaves.
void VrcIrq_ClampPrescaler(int32_t* prescaler, int32_t period);
