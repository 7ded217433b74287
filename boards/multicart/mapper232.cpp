// iNES 232: Quattro-style multicart: an outer 64 KB block below $A000, a 16 KB bank above, the last bank of the block fixed at $C000.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"

namespace {

void Apply() {
  uint32_t outer = (InesMapperBytes[0] & 0x18u) >> 1;
  SetInesPrgBank16k(0x8000, int32_t((InesMapperBytes[1] & 3u) | outer));
  SetInesPrgBank16k(0xC000, int32_t(outer | 3));
}

void Write(uint32_t address, uint8_t value) {
  InesMapperBytes[(address & 0xFFFF) <= 0x9FFF ? 0 : 1] = value;
  Apply();
}

void Reset() {
  InesMapperBytes[0] = 0x18;
  Apply();
}

}  // namespace

void InitMapper232() {
  Reset();
  InesResetHook = Reset;
  MapWriteRange(0x6000, 0xFFFF, Write);
}
