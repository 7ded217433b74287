// iNES 79: CHR register on every write to $4020-$5FFF or ROM; a write at exactly $4100 also picks the 32 KB PRG bank.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  if ((address & 0xFFFF) == 0x4100) SetInesPrgBank32k((value >> 3) & 1);
  SetInesChrBank8k(value);
}

}  // namespace

void InitMapper79() {
  SetInesPrgBank32k(-1);
  MapWriteRange(0x4020, 0x5FFF, Write);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
