// iNES 40 (SMB2J conversion): fixed ROM at $6000-$BFFF and $E000, one 8 KB bank at $C000,
// and a cycle IRQ 4096 cycles after it is enabled.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xE000) {
    case 0x8000:
      InesIrqEnable = 0;
      InesIrqCounter = 0;
      ClearIrq(IrqBoard);
      break;
    case 0xA000:
      InesIrqEnable = 1;
      break;
    case 0xE000:
      SetInesPrgBank8k(0xC000, value & 7);
      break;
    default:
      break;
  }
}

// The IRQ comes on the instruction after the one that took the counter past 4095.
void IrqClock(int cycles) {
  if (!InesIrqEnable) return;
  if (InesIrqCounter > 4095) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
  } else {
    InesIrqCounter += cycles;
  }
}

void Restore(int) { InesIrqCounter &= 0xFFFF; }

}  // namespace

void InitMapper40() {
  SetInesPrgBank8k(0x6000, -2);
  SetInesPrgBank8k(0x8000, -4);
  SetInesPrgBank8k(0xA000, -3);
  MapReadRange(0x6000, 0x7FFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
