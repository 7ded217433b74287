// iNES 75: three 8 KB PRG registers and two 4 KB CHR registers whose fifth bits sit in $9000.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void MapChr() {
  SetInesChrBank4k(0x0000, InesMapperBytes[8] | ((InesMapperBytes[0] & 2) << 3));
  SetInesChrBank4k(0x1000, InesMapperBytes[9] | ((InesMapperBytes[0] & 4) << 2));
}

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xF000) {
    case 0x8000:
    case 0xA000:
    case 0xC000:
      SetInesPrgBank8k(address & 0xF000, value);
      break;
    case 0x9000:
      InesMapperBytes[0] = value;
      SetInesMirroringInverted(value & 1);
      MapChr();
      break;
    case 0xE000:
      InesMapperBytes[8] = value & 0x0F;
      MapChr();
      break;
    case 0xF000:
      InesMapperBytes[9] = value & 0x0F;
      MapChr();
      break;
    default:
      break;
  }
}

}  // namespace

void InitMapper75() {
  MapWriteRange(0x8000, 0xFFFF, Write);
}
