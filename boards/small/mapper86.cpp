// iNES 86: one register at $6000-$6FFF; $7000-$7FFF drives the speech chip, not emulated, and the work RAM is not there.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  if (a < 0x6000 || a > 0x6FFF) return;
  SetInesChrBank8k((value & 3) | ((value >> 4) & 4));
  SetInesPrgBank32k((value >> 4) & 3);
}

}  // namespace

void InitMapper86() {
  MapWriteRange(0x4020, 0xFFFF, Write);
}
