// iNES 240: one register at $4020-$5FFF: 32 KB PRG in the high nibble, 8 KB CHR in the low.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t, uint8_t value) {
  SetInesPrgBank32k((value >> 4) & 0x0F);
  SetInesChrBank8k(value & 0x0F);
}

}  // namespace

void InitMapper240() {
  MapWriteRange(0x4020, 0x5FFF, Write);
  MapWriteRange(0x8000, 0xFFFF, IgnoreWrite);
}
