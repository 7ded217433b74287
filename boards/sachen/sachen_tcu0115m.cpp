// Sachen TC-U01-1.5M (iNES 147): one latch at $4100-$FFFF that takes a write only where
// (A AND 0x103) = 0x102.
#include "boards/board_inits.h"
#include "boards/sachen/sachen_core.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Sync() {
  SetPrgBank32k(0x8000, (SachenRegs[0] >> 2) & 1);
  SetChrBank8k((SachenRegs[0] >> 3) & 0x0F);
}

void Write(uint32_t address, uint8_t value) {
  if ((address & 0x103) != 0x102) return;
  SachenRegs[0] = value;
  Sync();
}

void Power() {
  SachenRegs[0] = 0;
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x4100, 0xFFFF, Write);
  Sync();
}

}  // namespace

void InitBoardTCU0115M(CartridgeInfo* info) {
  info->power = Power;
  SachenSync = Sync;
  Sachen_AddState(1, false);
}
