// iNES 244: the address is the register: two windows of 64 addresses select PRG and CHR.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  uint32_t a = address & 0xFFFF;
  if (a >= 0x8065 && a <= 0x80A4) {
    SetInesPrgBank32k(int32_t((a - 1) & 3));
  } else if (a >= 0x80A5 && a <= 0x80E4) {
    SetInesChrBank8k(int32_t((a + 3) & 7));
  }
}

}  // namespace

void InitMapper244() {
  SetInesPrgBank32k(0);
  MapWriteRange(0x8065, 0x80E4, Write);
}
