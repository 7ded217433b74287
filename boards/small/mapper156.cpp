// iNES 156: eight 1 KB CHR registers and a 16 KB PRG register at $C000-$C010; one screen.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  if (a <= 0xC003) {
    SetInesChrBank1k((a & 3) * 0x400, value);
  } else if (a >= 0xC008 && a <= 0xC00B) {
    SetInesChrBank1k(0x1000 + (a & 3) * 0x400, value);
  } else if (a == 0xC010) {
    SetInesPrgBank16k(0x8000, value);
  }
}

}  // namespace

void InitMapper156() {
  SetInesSingleScreen(0);
  MapWriteRange(0xC000, 0xC010, Write);
}
