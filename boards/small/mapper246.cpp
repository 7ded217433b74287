// iNES 246: four 8 KB PRG and four 2 KB CHR registers at $6000-$6007; the work RAM starts at $6800.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xF007;
  if (a >= 0x6000 && a <= 0x6003) {
    SetInesPrgBank8k(0x8000 + (a & 3) * 0x2000, value);
  } else if (a >= 0x6004 && a <= 0x6007) {
    SetInesChrBank2k((a & 3) * 0x800, value);
  }
}

}  // namespace

void InitMapper246() {
  MapWriteRange(0x4020, 0x67FF, Write);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
