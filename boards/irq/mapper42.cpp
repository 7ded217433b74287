// iNES 42 (FDS conversions): an 8 KB ROM bank at $6000, 32 KB fixed at $8000, 8 KB CHR and a
// free-running 15-bit cycle counter whose IRQ line is high for its last quarter.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// InesMapperBytes[0]: $E000, bits 0-3 the bank at $6000.
void Write(uint32_t address, uint8_t value) {
  switch (address & 0xE003) {
    case 0x8000:
      SetInesChrBank8k(value);
      break;
    case 0xE000:
      InesMapperBytes[0] = value;
      SetInesPrgBank8k(0x6000, value & 0x0F);
      break;
    case 0xE001:
      SetInesMirroringInverted((value >> 3) & 1);
      break;
    case 0xE002:
      InesIrqEnable = value & 2;
      if (InesIrqEnable == 0) InesIrqCounter = 0;
      ClearIrq(IrqBoard);
      break;
    default:
      break;
  }
}

void IrqClock(int cycles) {
  if (!InesIrqEnable) return;
  InesIrqCounter += cycles;
  if (InesIrqCounter > 0x7FFF) InesIrqCounter -= 0x8000;
  if (InesIrqCounter > 0x5FFF) {
    RaiseIrq(IrqBoard);
  } else {
    ClearIrq(IrqBoard);
  }
}

void Restore(int) {
  InesIrqCounter &= 0x7FFF;
  SetInesPrgBank8k(0x6000, InesMapperBytes[0] & 0x0F);
}

}  // namespace

void InitMapper42() {
  SetInesPrgBank8k(0x6000, 0);
  SetInesPrgBank32k(-1);
  MapReadRange(0x6000, 0x7FFF, ReadCpuPage);
  MapWriteRange(0x6000, 0xFFFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
