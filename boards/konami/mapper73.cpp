// iNES 73 (Konami VRC3): one 16 KB PRG bank and a 16-bit up-counting cycle IRQ loaded a
// nibble at a time; any register write acknowledges the IRQ.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  ClearIrq(IrqBoard);
  uint32_t a = address & 0xF000;
  switch (a) {
    case 0x8000:
    case 0x9000:
    case 0xA000:
    case 0xB000: {
      uint32_t shift = ((a - 0x8000) >> 12) * 4;
      InesIrqCounter =
          int32_t((uint32_t(InesIrqCounter) & ~(0xFu << shift)) | (uint32_t(value & 0x0F) << shift));
      break;
    }
    case 0xC000:
      InesIrqEnable = value & 2;
      break;
    case 0xF000:
      SetInesPrgBank16k(0x8000, value);
      break;
    default:
      break;
  }
}

void IrqClock(int cycles) {
  if (!InesIrqEnable) return;
  InesIrqCounter += cycles;
  if (InesIrqCounter > 0xFFFE) {
    RaiseIrq(IrqBoard);
    InesIrqCounter &= 0xFFFF;
    InesIrqEnable = 0;
  }
}

void Restore(int) { InesIrqCounter &= 0xFFFF; }

}  // namespace

void InitMapper73() {
  MapWriteRange(0x8000, 0xFFFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
