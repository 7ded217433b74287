// iNES 32: two switchable 8 KB PRG banks (the first movable to $C000), eight 1 KB CHR banks.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void MapSwitchable() {
  if (InesMapperBytes[0]) {
    SetInesPrgBank8k(0xC000, InesMapperBytes[1]);
    SetInesPrgBank8k(0x8000, -2);
  } else {
    SetInesPrgBank8k(0x8000, InesMapperBytes[1]);
    SetInesPrgBank8k(0xC000, -2);
  }
}

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xF000) {
    case 0x8000:
      InesMapperBytes[1] = value;
      MapSwitchable();
      break;
    case 0x9000:
      InesMapperBytes[0] = (value >> 1) & 1;
      MapSwitchable();
      SetInesMirroringInverted(value & 1);
      break;
    case 0xA000:
      SetInesPrgBank8k(0xA000, value);
      break;
    case 0xB000:
      SetInesChrBank1k((address & 7) * 0x400, value);
      break;
    default:
      break;
  }
}

}  // namespace

void InitMapper32() {
  SetInesPrgBank16k(0x8000, 0);
  SetInesPrgBank16k(0xC000, -1);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
