// iNES 23: VRC2b and VRC4 with A0/A1 on lines 0/1, 2/3 or 6/7 (all decoded), IRQ prescaled
// x3 per 341.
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
  a = (a | (((a >> 2) | (a >> 4) | (a >> 6)) & 3)) & 0xF003;  // A2, A4, A6 act as A0; A3, A5, A7 as A1
  switch (a & 0xF000) {
    case 0x8000:
      Vrc24_WritePrg0(value);
      return;
    case 0xA000:
      Vrc24_WritePrg1(value);
      return;
    case 0x9000:
      if (a != 0x9000) {
        Vrc24_WriteMode(value);
      } else if (value != 0xFF) {  // 0xFF here is ignored on this board
        Vrc24_WriteMirroring(value);
      }
      return;
    case 0xF000:
      switch (a) {
        case 0xF000:
          Vrc24_WriteIrqLatchLow(value, true);
          break;
        case 0xF001:
          Vrc24_WriteIrqLatchHigh(value, true);
          break;
        case 0xF002:
          Vrc24_WriteIrqControl(value, &VrcIrqPrescaler);
          break;
        default:
          Vrc24_WriteIrqAcknowledge();
          break;
      }
      return;
    default: {  // 0xB000-0xEFFF: CHR
      int reg = int(((a - 0xB000) >> 12) * 2 + ((a >> 1) & 1));
      Vrc24_WriteChr(reg, int(a & 1), value, 0);
      return;
    }
  }
}

void Restore(int version) {
  VrcIrq_ClampPrescaler(&VrcIrqPrescaler, kVrcIrqPeriod);
  Vrc24_Restore(version);
}

}  // namespace

void InitMapper23() {
  MapWriteRange(0x8000, 0xFFFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
  VrcIrq_AddPrescalerState(&VrcIrqPrescaler);
}
