// iNES 203: multicart with a value latch: 16 KB game in bits 2-3, CHR in bits 0-1.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t, uint8_t value) {
  int32_t bank = (value >> 2) & 3;
  SetInesPrgBank16k(0x8000, bank);
  SetInesPrgBank16k(0xC000, bank);
  SetInesChrBank8k(value & 3);
}

}  // namespace

void InitMapper203() {
  SetInesPrgBank16k(0x8000, 0);
  SetInesPrgBank16k(0xC000, 0);
  SetInesChrBank8k(0);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
