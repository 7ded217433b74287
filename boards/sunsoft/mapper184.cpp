// iNES 184: two 4 KB CHR banks in the two nibbles of one register.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t, uint8_t value) {
  SetInesChrBank4k(0x0000, value);
  SetInesChrBank4k(0x1000, value >> 4);
}

}  // namespace

void InitMapper184() {
  MapWriteRange(0x6000, 0xFFFF, Write);
}
