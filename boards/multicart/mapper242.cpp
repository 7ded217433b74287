// iNES 242: the address picks the 32 KB game, the value the mirroring.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// One write settles both halves of the setup and stores neither: address 0x8018 maps 32 KB bank 3,
// while the value's low two bits choose between two mirrored layouts and two single screens.
void Write(uint32_t address, uint8_t value) {
  SetInesPrgBank32k(int32_t((address >> 3) & 0x0F));
  switch (value & 3) {
    case 0:
      SetInesMirroringInverted(0);
      break;
    case 1:
      SetInesMirroringInverted(1);
      break;
    case 2:
      SetInesSingleScreen(0);
      break;
    default:
      SetInesSingleScreen(1);
      break;
  }
}

}  // namespace

void InitMapper242() {
  SetInesPrgBank32k(0);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
