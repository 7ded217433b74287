// iNES 65 (Irem H3001): three 8 KB PRG and eight 1 KB CHR registers and a 16-bit reloadable
// down-counting cycle IRQ.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// The board fires a few cycles late: the counter runs on to -5.
constexpr int32_t kCounterBottom = -4;

void Write(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x8000:
    case 0xA000:
    case 0xC000:
      SetInesPrgBank8k(address, value);
      break;
    case 0x9001:
      SetInesMirroringInverted((value >> 7) & 1);
      break;
    case 0x9003:
      InesIrqEnable = value & 0x80;
      ClearIrq(IrqBoard);
      break;
    case 0x9004:
      InesIrqCounter = InesIrqLatch;
      break;
    case 0x9005:
      InesIrqLatch = (InesIrqLatch & 0x00FF) | (int32_t(value) << 8);
      break;
    case 0x9006:
      InesIrqLatch = (InesIrqLatch & 0xFF00) | value;
      break;
    default:
      if (address >= 0xB000 && address <= 0xB007) SetInesChrBank1k((address & 7) * 0x400, value);
      break;
  }
}

void IrqClock(int cycles) {
  if (!InesIrqEnable) return;
  InesIrqCounter -= cycles;
  if (InesIrqCounter < kCounterBottom) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
    InesIrqCounter = 0xFFFF;
  }
}

void Restore(int) {
  if (InesIrqCounter < kCounterBottom) InesIrqCounter = kCounterBottom;
  if (InesIrqCounter > 0xFFFF) InesIrqCounter = 0xFFFF;
  InesIrqLatch &= 0xFFFF;
}

}  // namespace

void InitMapper65() {
  MapWriteRange(0x8000, 0xFFFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
