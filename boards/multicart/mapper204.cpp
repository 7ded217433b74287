// iNES 204: multicart latching the address; games 6 and 7 share one 32 KB pair.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

// The write address alone picks the banks: with bits 1 and 2 both set, 16 KB banks 6 and 7 lie
// side by side, otherwise one bank fills both halves.
void Write(uint32_t address, uint8_t) {
  if ((address & 6) == 6) {
    SetInesPrgBank16k(0x8000, 6);
    SetInesPrgBank16k(0xC000, 7);
    // Address 0x8007 lands here too, so CHR stays 6.
    SetInesChrBank8k(6);
  } else {
    int32_t bank = int32_t(address & 7);
    SetInesPrgBank16k(0x8000, bank);
    SetInesPrgBank16k(0xC000, bank);
    SetInesChrBank8k(bank);
  }
  SetInesMirroringInverted(int((address >> 4) & 1));
}

}  // namespace

void InitMapper204() {
  SetInesPrgBank32k(-1);
  SetInesChrBank8k(-1);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
