// iNES 62: multicart latching the address and the low two bits of the value (CHR).
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  SetInesChrBank8k(int32_t(((address << 2) & 0x7F) | (value & 3u)));
  int32_t bank = int32_t((address & 0x40) | ((address >> 8) & 0x3F));
  if (address & 0x20) {
    SetInesPrgBank16k(0x8000, bank);
    SetInesPrgBank16k(0xC000, bank);
  } else {
    SetInesPrgBank32k(bank >> 1);
  }
  SetInesMirroringInverted(int((address >> 7) & 1));
}

}  // namespace

void InitMapper62() {
  SetInesPrgBank32k(0);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
