// iNES 201: multicart; the address selects a 32 KB game while address bit 3 is set.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  int32_t bank = (address & 8) ? int32_t(address & 3) : 0;
  SetInesPrgBank32k(bank);
  SetInesChrBank8k(bank);
}

}  // namespace

void InitMapper201() {
  SetInesPrgBank32k(0);
  SetInesChrBank8k(0);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
