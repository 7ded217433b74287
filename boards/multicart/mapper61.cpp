// iNES 61: multicart latching the address; CHR is fixed (RAM or one bank).
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  uint32_t mode = address & 0x30;
  if (mode == 0x10 || mode == 0x20) {
    int32_t bank = int32_t(((address & 0x0F) << 1) | ((address & 0x20) >> 4));
    SetInesPrgBank16k(0x8000, bank);
    SetInesPrgBank16k(0xC000, bank);
  } else {
    SetInesPrgBank32k(int32_t(address & 0x0F));
  }
  SetInesMirroringInverted(int((address >> 7) & 1));
}

}  // namespace

void InitMapper61() { MapWriteRange(0x8000, 0xFFFF, Write); }
