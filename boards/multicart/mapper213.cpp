// iNES 213: multicart latching the address: 32 KB PRG in bits 1-2, CHR in bits 3-5.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  SetInesPrgBank32k(int32_t((address >> 1) & 3));
  SetInesChrBank8k(int32_t((address >> 3) & 7));
}

}  // namespace

void InitMapper213() {
  SetInesPrgBank32k(0);
  SetInesChrBank8k(0);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
