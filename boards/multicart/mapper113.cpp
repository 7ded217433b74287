// iNES 113: multicart register at $4020-$7FFF, plus the ROM addresses a few carts write (with bus conflicts their games rely on).
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void WriteLow(uint32_t, uint8_t value) {
  SetInesPrgBank32k((value >> 3) & 7);
  SetInesChrBank8k(((value >> 3) & 8) | (value & 7));
}

void WriteHigh(uint32_t address, uint8_t value) {
  switch (address & 0xFFFF) {
    case 0x8008:
    case 0x8009:
      SetInesPrgBank32k(value >> 3);
      SetInesChrBank8k((value & 7) | ((value >> 3) & 8));
      break;
    case 0x8E66:
    case 0x8E67:
      SetInesChrBank8k((value & 7) == 0 ? 1 : 0);
      break;
    case 0xE00A:
      SetInesMirroring(2);  // one screen; InesMirroring 2 stops later legacy changes
      break;
    default:
      break;
  }
}

// $E00A's one screen is recorded as InesMirroring 2, which the common restore leaves alone
// (it also stands for a locked four-screen layout, where SetMirroring does nothing).
void Restore(int) {
  if (InesMirroring == 2) SetMirroring(MirrorSingleLow);
}

}  // namespace

void InitMapper113() {
  InesRestoreHook = Restore;
  SetInesPrgBank32k(0);
  MapWriteRange(0x4020, 0x7FFF, WriteLow);
  MapWriteRange(0x8000, 0xFFFF, WriteHigh);
}
