// iNES 229: multicart latching the address; game 0 is 32 KB, the others 16 KB.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  SetInesMirroringInverted(int((address >> 5) & 1));
  if (address & 0x1E) {
    SetInesPrgBank16k(0x8000, int32_t(address & 0x1F));
    SetInesPrgBank16k(0xC000, int32_t(address & 0x1F));
  } else {
    SetInesPrgBank32k(0);
  }
  SetInesChrBank8k(int32_t(address & 0xFF));  // the chip's size masks the upper bits anyway
}

}  // namespace

void InitMapper229() { MapWriteRange(0x8000, 0xFFFF, Write); }
