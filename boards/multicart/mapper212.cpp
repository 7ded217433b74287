// iNES 212: multicart latching the address; address bit 14 picks 32 KB or 16 KB games.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  if (address & 0x4000) {
    SetInesPrgBank32k(int32_t((address >> 1) & 3));
  } else {
    SetInesPrgBank16k(0x8000, int32_t(address & 7));
    SetInesPrgBank16k(0xC000, int32_t(address & 7));
  }
  SetInesChrBank8k(int32_t(address & 7));
  SetInesMirroringInverted(int((address >> 3) & 1));
}

}  // namespace

void InitMapper212() {
  SetInesPrgBank32k(-1);
  SetInesChrBank8k(-1);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
