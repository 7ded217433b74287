// iNES 67 (Sunsoft-3): four 2 KB CHR banks, a 16 KB PRG bank and a 16-bit down-counting
// cycle IRQ loaded high byte first through one register.
#include "boards/bandai/mapper16.h"
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// InesMapperBytes[0]: which counter byte $C000/$C800 writes next, 0 high, 1 low.
void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xF800;
  if ((address & 0x800) && address < 0xC000) {
    SetInesChrBank2k((a - 0x8800) >> 1, value);
    return;
  }
  switch (a) {
    case 0xC000:
    case 0xC800:
      if (InesMapperBytes[0] & 1) {
        InesIrqCounter = (InesIrqCounter & 0xFF00) | value;
      } else {
        InesIrqCounter = (InesIrqCounter & 0x00FF) | (int32_t(value) << 8);
      }
      InesMapperBytes[0] ^= 1;
      break;
    case 0xD800:
      InesMapperBytes[0] = 0;
      InesIrqEnable = value & 0x10;
      ClearIrq(IrqBoard);
      break;
    case 0xE800:
      SetInesMirroringCode(value);
      break;
    case 0xF800:
      SetInesPrgBank16k(0x8000, value);
      break;
    default:
      break;
  }
}

void IrqClock(int cycles) {
  if (!InesIrqEnable) return;
  InesIrqCounter -= cycles;
  if (InesIrqCounter <= 0) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
    InesIrqCounter = 0xFFFF;
  }
}

void Restore(int) {
  InesIrqCounter &= 0xFFFF;
  InesMapperBytes[0] &= 1;
}

}  // namespace

void InitMapper67() {
  MapWriteRange(0x8000, 0xFFFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
