// iNES 15: 100-in-1 style multicart with four PRG modes; bit 7 of the value swaps the 8 KB halves of each 16 KB bank.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

#include "core/states/state_var.h"

namespace {

// Each write leaves its value and two address bits in InesMapperBytes, and Apply rebuilds the
// mirroring and all four 8 KB windows from those bytes alone, so a state restore only has to call
// it again.
void Apply() {
  uint32_t r0 = InesMapperBytes[0], mode = InesMapperBytes[1] & 3u;
  SetMirroring((r0 & 0x40) ? MirrorHorizontal : MirrorVertical);
  uint32_t k = r0 & 0x7F, t = (r0 >> 7) & 1;
  for (uint32_t i = 0; i < 4; i++) {
    uint32_t bank = 0;
    switch (mode) {
      case 0:
        // With k = 3 the windows get 6, 7, 8, 9; t = 1 turns that into 7, 6, 9, 8.
        bank = (2 * k + i) ^ t;
        break;
      case 1:
        bank = ((2 * (i < 2 ? k : 0x7F)) ^ t) + (i & 1);
        break;
      case 3:
        bank = ((2 * k) ^ t) + (i & 1);
        break;
      default:
        // Here i plays no part: one 8 KB bank fills all four windows.
        bank = (k << 1) | t;
        break;
    }
    SetPrgBank8k(0x8000 + 0x2000 * i, int32_t(bank));
  }
}

void Write(uint32_t address, uint8_t value) {
  InesMapperBytes[0] = value;
  InesMapperBytes[1] = uint8_t(address & 3);
  Apply();
}

void Restore(int) { Apply(); }

}  // namespace

void InitMapper15() {
  InesMapperBytes[0] = InesMapperBytes[1] = 0;
  Apply();
  StateRestoreHook = Restore;
  MapWriteRange(0x8000, 0xFFFF, Write);
}
