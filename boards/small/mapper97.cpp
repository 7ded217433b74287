// iNES 97: the last 16 KB fixed at $8000, a switchable 16 KB at $C000, mirroring in the top bits.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t, uint8_t value) {
  SetInesPrgBank16k(0xC000, value & 0x0F);
  switch (value >> 6) {
    case 1:
      SetInesMirroring(MirrorHorizontal);
      break;
    case 2:
      SetInesMirroring(MirrorVertical);
      break;
    default:
      break;  // 0 and 3 leave it
  }
}

}  // namespace

void InitMapper97() {
  SetInesPrgBank16k(0x8000, -1);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
