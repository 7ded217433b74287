// iNES 17 (front-fare copier, later model): 8 KB PRG and 1 KB CHR registers at $4504-$4517
// and a 16-bit up-counting cycle IRQ at $4501-$4503.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x42FE:
      SetInesSingleScreen((value >> 4) & 1);
      break;
    case 0x42FF:
      SetInesMirroringInverted((value >> 4) & 1);
      break;
    case 0x4501:
      InesIrqEnable = 0;
      ClearIrq(IrqBoard);
      break;
    case 0x4502:
      InesIrqCounter = (InesIrqCounter & 0xFF00) | value;
      break;
    case 0x4503:
      InesIrqCounter = (InesIrqCounter & 0x00FF) | (int32_t(value) << 8);
      InesIrqEnable = 1;
      break;
    case 0x4504:
    case 0x4505:
    case 0x4506:
    case 0x4507:
      SetInesPrgBank8k(0x8000 + (address & 3) * 0x2000, value);
      break;
    default:
      if (address >= 0x4510 && address <= 0x4517) SetInesChrBank1k((address & 7) * 0x400, value);
      break;
  }
}

void IrqClock(int cycles) {
  if (!InesIrqEnable) return;
  InesIrqCounter += cycles;
  if (InesIrqCounter > 0xFFFF) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
    InesIrqCounter = 0;
  }
}

void Restore(int) { InesIrqCounter &= 0xFFFF; }

}  // namespace

void InitMapper17() {
  MapWriteRange(0x4020, 0x5FFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
