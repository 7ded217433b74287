// iNES 180: the first 16 KB fixed, a switchable 16 KB at $C000 (Crazy Climber).
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t, uint8_t value) { SetInesPrgBank16k(0xC000, value); }

}  // namespace

void InitMapper180() {
  MapWriteRange(0x8000, 0xFFFF, Write);
}
