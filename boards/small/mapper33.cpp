// iNES 33: two 8 KB PRG, two 2 KB and four 1 KB CHR registers; mirroring in the first PRG value.
#include "boards/small/mapper33.h"

#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

void WriteMapper33Banks(uint32_t address, uint8_t value) {
  switch (address & 0xF003) {
    case 0x8000:
      SetInesPrgBank8k(0x8000, value);
      break;
    case 0x8001:
      SetInesPrgBank8k(0xA000, value);
      break;
    case 0x8002:
      SetInesChrBank2k(0x0000, value);
      break;
    case 0x8003:
      SetInesChrBank2k(0x0800, value);
      break;
    case 0xA000:
    case 0xA001:
    case 0xA002:
    case 0xA003:
      SetInesChrBank1k(0x1000 + (address & 3) * 0x400, value);
      break;
    default:
      break;
  }
}

namespace {

void Write(uint32_t address, uint8_t value) {
  if ((address & 0xF003) == 0x8000) SetInesMirroringInverted((value >> 6) & 1);
  WriteMapper33Banks(address, value);
}

}  // namespace

void InitMapper33() {
  MapWriteRange(0x8000, 0xFFFF, Write);
}
