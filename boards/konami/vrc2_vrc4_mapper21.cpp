// iNES 21: VRC4 with A1/A2 on address lines 1-2 or 6-7 (both are decoded), IRQ prescaled
// x4 per 455.
#include "boards/board_inits.h"
#include "boards/konami/vrc2_vrc4.h"
#include "boards/konami/vrc_irq.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

int32_t VrcIrqPrescaler = 0;  // "VPSC" CPU time towards the next counter clock

void IrqClock(int cycles) {
  VrcIrq_Run(&VrcIrqPrescaler, cycles, kVrcIrqScale21, kVrcIrqPeriod21, VrcIrqFireBit8);
}

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  a = (a | ((a >> 5) & 0x0F)) & 0xF006;  // A6 acts as A1, A7 as A2
  // The selects are lines 1-2; every select but 0 of $9000 is the mode register.
  Vrc24_WriteSelected(a, int((a >> 1) & 3), value, 0x0E, &VrcIrqPrescaler);
}

void Restore(int version) {
  VrcIrq_ClampPrescaler(&VrcIrqPrescaler, kVrcIrqPeriod21);
  Vrc24_Restore(version);
}

}  // namespace

void InitMapper21() {
  MapWriteRange(0x8000, 0xFFFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
  VrcIrq_AddPrescalerState(&VrcIrqPrescaler);
}
