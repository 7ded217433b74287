// iNES 34: one 32 KB PRG register written anywhere in ROM (or at $7FFD), two 4 KB CHR registers at $7FFE/$7FFF.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xFFFF) {
    case 0x7FFE:
      SetInesChrBank4k(0x0000, value);
      break;
    case 0x7FFF:
      SetInesChrBank4k(0x1000, value);
      break;
    default:
      SetInesPrgBank32k(value);
      break;
  }
}

}  // namespace

void InitMapper34() {
  SetInesPrgBank32k(0);
  MapWriteRange(0x7FFD, 0xFFFF, Write);
}
