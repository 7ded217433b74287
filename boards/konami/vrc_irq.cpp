// The VRC-type interrupt clock shared by the Konami VRC boards.
#include "boards/konami/vrc_irq.h"

#include "core/cartridge/board_table.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

void VrcIrq_Clock(VrcIrqFire fire) {
  // Unsigned arithmetic: a counter restored from a state may hold any 32-bit value.
  uint32_t counter = uint32_t(InesIrqCounter) + 1;
  bool raise = (fire == VrcIrqFireExact) ? counter == 0x100 : (counter & 0x100) != 0;
  if (raise) {
    RaiseIrq(IrqBoard);
    counter = uint32_t(InesIrqLatch);
  }
  InesIrqCounter = int32_t(counter);
}

void VrcIrq_Run(int32_t* prescaler, int cycles, int32_t scale, int32_t period, VrcIrqFire fire) {
  if (InesIrqEnable == 0) return;
  *prescaler += cycles * scale;
  while (*prescaler > period - 1) {
    *prescaler -= period;
    VrcIrq_Clock(fire);
  }
}

void VrcIrq_LineClock() {
  if ((InesIrqEnable & 2) == 0) return;
  if (InesIrqCounter == 0xFF) {
    RaiseIrq(IrqBoard);
    // The counter is eight bits wide: a latch of 0xFF reloads 0 and the next IRQ comes 256
    // lines later, rather than a counter of 0x100 that would never reach 0xFF again.
    InesIrqCounter = (InesIrqLatch + 1) & 0xFF;
  } else {
    InesIrqCounter = int32_t((uint32_t(InesIrqCounter) + 1) & 0xFF);
  }
}

void VrcIrq_AddPrescalerState(int32_t* prescaler) { AddExState(prescaler, 4, 1, "VPSC"); }

void VrcIrq_ClampPrescaler(int32_t* prescaler, int32_t period) {
  if (*prescaler < 0) *prescaler = 0;
  if (*prescaler > period - 1) *prescaler = period - 1;
}
