// iNES 8: one register: 16 KB PRG in the upper bits, 8 KB CHR in the low three.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t, uint8_t value) {
  SetInesPrgBank16k(0x8000, value >> 3);
  SetInesChrBank8k(value & 7);
}

}  // namespace

void InitMapper8() {
  SetInesPrgBank32k(0);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
