// iNES 151: three 8 KB PRG registers and two 4 KB CHR registers, one per 4 KB of address space.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xF000) {
    case 0x8000:
    case 0xA000:
    case 0xC000:
      SetInesPrgBank8k(address & 0xF000, value);
      break;
    case 0xE000:
      SetInesChrBank4k(0x0000, value);
      break;
    case 0xF000:
      SetInesChrBank4k(0x1000, value);
      break;
    default:
      break;
  }
}

}  // namespace

void InitMapper151() {
  MapWriteRange(0x8000, 0xFFFF, Write);
}
