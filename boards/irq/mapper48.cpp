// iNES 48: iNES 33's banks with mirroring moved to $E000 and an up-counting line IRQ.
#include "boards/board_inits.h"
#include "boards/small/mapper33.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

void WriteIrq(uint32_t address, uint8_t value) {
  switch (address & 0xF003) {
    case 0xC000:
      InesIrqLatch = value;
      break;
    case 0xC001:
      InesIrqCounter = InesIrqLatch;
      break;
    case 0xC002:
      InesIrqEnable = 1;
      break;
    case 0xC003:
      InesIrqEnable = 0;
      ClearIrq(IrqBoard);
      break;
    case 0xE000:
      SetInesMirroringInverted((value >> 6) & 1);
      break;
    default:
      break;
  }
}

// The counter climbs from the latch and fires once on reaching 0x100; enabled again without
// a reload it climbs past 0x100 and fires no more.
void Scanline() {
  if (!InesIrqEnable) return;
  InesIrqCounter = int32_t(uint32_t(InesIrqCounter) + 1);
  if (InesIrqCounter == 0x100) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
  }
}

// A counter from a state outside 0..0x100 is brought into it: below 0 it is a latch of 0,
// above 0x100 it is one that has fired, and both count on as they would.
void Restore(int) {
  if (InesIrqCounter < 0) InesIrqCounter = 0;
  if (InesIrqCounter > 0x100) InesIrqCounter = 0x100;
}

}  // namespace

void InitMapper48() {
  MapWriteRange(0x8000, 0xBFFF, WriteMapper33Banks);
  MapWriteRange(0xC000, 0xFFFF, WriteIrq);
  ScanlineHook = Scanline;
  InesRestoreHook = Restore;
}
