// iNES 193: registers at $4018-$7FFF by the low address bits; no work RAM.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  switch (address & 3) {
    case 0:
      SetInesChrBank4k(0x0000, value >> 2);
      break;
    case 1:
      SetInesChrBank2k(0x1000, value >> 1);
      break;
    case 2:
      SetInesChrBank2k(0x1800, value >> 1);
      break;
    default:
      SetInesPrgBank8k(0x8000, value);
      break;
  }
}

}  // namespace

void InitMapper193() {
  SetInesPrgBank32k(-1);
  MapReadRange(0x4018, 0x7FFF, ReadOpenBus);
  MapWriteRange(0x4018, 0x7FFF, Write);
}
