// iNES 214: multicart latching the address: 16 KB PRG at both halves, CHR in bits 0-1.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  int32_t bank = int32_t((address >> 2) & 3);
  SetInesPrgBank16k(0x8000, bank);
  SetInesPrgBank16k(0xC000, bank);
  SetInesChrBank8k(int32_t(address & 3));
}

}  // namespace

void InitMapper214() {
  SetInesPrgBank16k(0x8000, 0);
  SetInesPrgBank16k(0xC000, 0);
  SetInesChrBank8k(0);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
