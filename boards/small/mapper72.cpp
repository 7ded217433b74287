// iNES 72: one register whose bits 7 and 6 say whether the low nibble is a PRG or a CHR bank.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t, uint8_t value) {
  InesMapperBytes[0] = value;
  if (value & 0x80) SetInesPrgBank16k(0x8000, value & 0x0F);
  if (value & 0x40) SetInesChrBank8k(value & 0x0F);
}

}  // namespace

void InitMapper72() {
  MapWriteRange(0x6000, 0xFFFF, Write);
}
