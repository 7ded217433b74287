// iNES 76: a command/data pair: four 2 KB CHR banks and two 8 KB PRG banks.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

uint8_t Mapper76Command = 0;  // outside the state: a load keeps the current value

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xE001) {
    case 0x8000:
      Mapper76Command = value;
      break;
    case 0x8001:
      switch (Mapper76Command & 7) {
        case 2:
        case 3:
        case 4:
        case 5:
          SetInesChrBank2k(((Mapper76Command & 7) - 2) * 0x800u, value);
          break;
        case 6:
          SetInesPrgBank8k((Mapper76Command & 0x40) ? 0xC000 : 0x8000, value);
          break;
        case 7:
          SetInesPrgBank8k(0xA000, value);
          break;
        default:
          break;
      }
      break;
    case 0xA000:
      SetInesMirroringInverted(value & 1);
      break;
    default:
      break;
  }
}

}  // namespace

void InitMapper76() {
  Mapper76Command = 0;
  MapWriteRange(0x8000, 0xFFFF, Write);
}
