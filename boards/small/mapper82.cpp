// iNES 82: registers at $7EF0-$7EFC; bit 1 of $7EF6 swaps the 2 KB and 1 KB CHR halves, PRG values sit in bits 2-7.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

void SyncChr() {
  const uint8_t* r = InesMapperBytes;
  uint32_t s = r[6] & 2u;
  for (uint32_t i = 0; i < 2; i++) SetInesChrBank2k((i | s) << 11, r[i] >> 1);
  for (uint32_t i = 0; i < 4; i++) SetInesChrBank1k((i << 10) | ((s ^ 2) << 11), r[2 + i]);
}

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  if (a <= 0x7EF5) {
    InesMapperBytes[a & 7] = value;
    SyncChr();
  } else if (a == 0x7EF6) {
    InesMapperBytes[6] = value & 3;
    SetInesMirroring(value & 1);
    SyncChr();
  } else if (a >= 0x7EFA && a <= 0x7EFC) {
    uint32_t i = a - 0x7EFA;
    InesMapperBytes[8 + i] = (value >> 2) & 0x3F;
    SetInesPrgBank8k(0x8000 + i * 0x2000, InesMapperBytes[8 + i]);
  }
}

}  // namespace

void InitMapper82() {
  SetInesPrgBank8k(0xE000, -1);
  MapWriteRange(0x7EF0, 0x7EFC, Write);
}
