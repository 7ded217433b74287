// iNES 60 (address-latch variant): bit 7 picks 16 KB or 32 KB games.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  if (address & 0x80) {
    // The same bank fills both halves: $80D0 shows bank 5 twice.
    SetInesPrgBank16k(0x8000, int32_t((address >> 4) & 7));
    SetInesPrgBank16k(0xC000, int32_t((address >> 4) & 7));
  } else {
    // Bit 4 is ignored: $8060 and $8070 both select 32 KB bank 3.
    SetInesPrgBank32k(int32_t((address >> 5) & 3));
  }
  SetInesChrBank8k(int32_t(address & 7));
  SetInesMirroringInverted(int((address >> 3) & 1));
}

}  // namespace

void InitMapper60() {
  // CHR and mirroring wait for the first write.
  SetInesPrgBank32k(0);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
