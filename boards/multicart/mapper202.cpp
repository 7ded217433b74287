// iNES 202: multicart latching the address; banks 6 and 7 together make one 32 KB game.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  SetInesMirroringInverted(int(address & 1));
  int32_t bank = int32_t((address >> 1) & 7);
  SetInesPrgBank16k(0x8000, bank);
  SetInesPrgBank16k(0xC000, (((address >> 1) & 6) == 6) ? bank + 1 : bank);
  SetInesChrBank8k(bank);
}

}  // namespace

void InitMapper202() {
  SetInesPrgBank16k(0x8000, 0);
  SetInesPrgBank16k(0xC000, 0);
  SetInesChrBank8k(0);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
