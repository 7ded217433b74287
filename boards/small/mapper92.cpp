// iNES 92: the address carries a command nibble and a bank nibble; $C000 is the switchable half.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  uint32_t a = address & 0xFFFF, n = (a >> 4) & 0x0F;
  int32_t x = int32_t(a & 0x0F);
  if (a < 0x9000) {
    if (n == 11) SetInesPrgBank16k(0xC000, x);
    if (n == 7) SetInesChrBank8k(x);
  } else {
    if (n == 13) SetInesPrgBank16k(0xC000, x);
    if (n == 14) SetInesChrBank8k(x);
  }
}

}  // namespace

void InitMapper92() {
  MapWriteRange(0x8000, 0xFFFF, Write);
}
