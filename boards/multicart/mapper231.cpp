// iNES 231: multicart latching the address; bit 5 picks 32 KB or 16 KB games.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  if (address & 0x20) {
    SetInesPrgBank32k(int32_t((address >> 1) & 0x0F));
  } else {
    SetInesPrgBank16k(0x8000, int32_t(address & 0x1E));
    SetInesPrgBank16k(0xC000, int32_t(address & 0x1E));
  }
  SetInesMirroringInverted(int((address >> 7) & 1));
}

}  // namespace

void InitMapper231() {
  SetInesPrgBank16k(0x8000, 0);
  SetInesPrgBank16k(0xC000, 0);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
