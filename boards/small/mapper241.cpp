// iNES 241: 32 KB PRG register; the copy check reads 0x50 anywhere in $4020-$5FFF.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

uint8_t ReadLow(uint32_t) { return 0x50; }

void Write(uint32_t, uint8_t value) { SetInesPrgBank32k(value); }

}  // namespace

void InitMapper241() {
  SetInesPrgBank32k(0);
  MapReadRange(0x4020, 0x5FFF, ReadLow);
  MapWriteRange(0x5000, 0x5FFF, IgnoreWrite);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
