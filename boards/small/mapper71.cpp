// iNES 71: 16 KB PRG register at $C000-$FFFF; one-screen select at $9000 (Fire Hawk).
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xF000) {
    case 0x9000:
      SetInesSingleScreen((value >> 4) & 1);
      break;
    case 0xC000:
    case 0xD000:
    case 0xE000:
    case 0xF000:
      SetInesPrgBank16k(0x8000, value);
      break;
    default:
      break;
  }
}

}  // namespace

void InitMapper71() {
  MapWriteRange(0x4020, 0xFFFF, Write);
}
