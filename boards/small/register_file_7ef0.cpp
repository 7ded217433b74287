// The register file at $7EF0-$7EFF shared by iNES 80 and 207.
#include "boards/small/register_file_7ef0.h"

#include "core/cartridge/board_table.h"

void RegisterFile7ef0Write(uint32_t address, uint8_t value, void (*sync)()) {
  uint32_t a = address & 0xFFFF;
  switch (a) {
    case 0x7EF0:
    case 0x7EF1:
      InesMapperBytes[8 + (a & 1)] = value;
      SetInesChrBank2k((a & 1) * 0x800, (value >> 1) & 0x3F);
      sync();
      break;
    case 0x7EF2:
    case 0x7EF3:
    case 0x7EF4:
    case 0x7EF5:
      InesMapperBytes[10 + (a - 0x7EF2)] = value;
      SetInesChrBank1k(0x1000 + (a - 0x7EF2) * 0x400, value);
      sync();
      break;
    case 0x7EF6:
      InesMapperBytes[0] = value;
      sync();
      break;
    case 0x7EFA:
    case 0x7EFB:
      SetInesPrgBank8k(0x8000, value);
      break;
    case 0x7EFC:
    case 0x7EFD:
      SetInesPrgBank8k(0xA000, value);
      break;
    case 0x7EFE:
    case 0x7EFF:
      SetInesPrgBank8k(0xC000, value);
      break;
    default:
      break;
  }
}
