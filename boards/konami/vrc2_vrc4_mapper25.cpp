// iNES 25: VRC2c and VRC4 with A0/A1 swapped, on lines 1/0 or 3/2 (both decoded), IRQ
// prescaled x3 per 341.
#include "boards/board_inits.h"
#include "boards/konami/vrc2_vrc4.h"
#include "boards/konami/vrc_irq.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

int32_t VrcIrqPrescaler = 0;  // "VPSC" CPU time towards the next counter clock

void IrqClock(int cycles) {
  VrcIrq_Run(&VrcIrqPrescaler, cycles, kVrcIrqScale, kVrcIrqPeriod, VrcIrqFireBit8);
}

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  a = (a & 0xF003) | ((a >> 2) & 3);  // A2 acts as A0, A3 as A1
  // The selects are lines 1 (A0) and 0 (A1); only select 2 of $9000 is the mode register.
  Vrc24_WriteSelected(a, int(((a >> 1) & 1) | ((a & 1) << 1)), value, 0x04, &VrcIrqPrescaler);
}

void Restore(int version) {
  VrcIrq_ClampPrescaler(&VrcIrqPrescaler, kVrcIrqPeriod);
  Vrc24_Restore(version);
}

}  // namespace

void InitMapper25() {
  MapWriteRange(0x8000, 0xFFFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
  VrcIrq_AddPrescalerState(&VrcIrqPrescaler);
}
