// iNES 140: the MHROM banks with the latch at 0x6000-0x7FFF (writes to ROM change nothing).
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank32k(0x8000, LatchValue >> 4);
  SetChrBank8k(LatchValue & 0x0F);
}

void InitMapper140(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x6000, 0x7FFF); }
