// iNES 89: one register: 16 KB PRG, 8 KB CHR with its fourth bit in bit 7, and a one-screen select.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t, uint8_t value) {
  SetInesChrBank8k((value & 7) | ((value >> 4) & 8));
  SetInesPrgBank16k(0x8000, (value >> 4) & 7);
  SetInesSingleScreen((value >> 3) & 1);
}

}  // namespace

void InitMapper89() {
  InesMirroring = 0;
  MapWriteRange(0x8000, 0xFFFF, Write);
}
