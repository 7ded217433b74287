// iNES 230: a single game plus a multicart menu on one board; each soft reset switches between the two.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"

namespace {

// Bit 0 of InesMapperBytes[0] tells which side of the board is live: 1 for the game in 16 KB banks
// 0-7, 0 for the multicart from bank 8 up. Write decodes its value by that flag, and Toggle flips
// it on reset.
void Write(uint32_t, uint8_t value) {
  if (InesMapperBytes[0] & 1) {
    SetInesPrgBank16k(0x8000, value & 7);
    return;
  }
  if (value & 0x20) {
    SetInesPrgBank16k(0x8000, (value & 0x1F) + 8);
    SetInesPrgBank16k(0xC000, (value & 0x1F) + 8);
  } else {
    // Four 32 KB banks equal the eight skipped above: value 6 gives 3 + 4 = 7.
    SetInesPrgBank32k(((value >> 1) & 0x0F) + 4);
  }
  SetInesMirroring((value >> 6) & 1);
}

void Toggle() {
  InesMapperBytes[0] = uint8_t((InesMapperBytes[0] ^ 1) & 1);
  if (InesMapperBytes[0]) {
    SetInesPrgBank16k(0x8000, 0);
    SetInesPrgBank16k(0xC000, 7);
  } else {
    SetInesPrgBank16k(0x8000, 8);
    SetInesPrgBank16k(0xC000, 39);
  }
  SetInesMirroring(1);
}

}  // namespace

void InitMapper230() {
  SetInesPrgBank16k(0x8000, 0);
  SetInesPrgBank16k(0xC000, 7);
  InesMapperBytes[0] = 1;
  InesResetHook = Toggle;
  MapWriteRange(0x8000, 0xFFFF, Write);
}
