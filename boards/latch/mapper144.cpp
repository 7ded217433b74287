// iNES 144: the iNES 11 banks, but 0x8000 itself does not load the latch.
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank32k(0x8000, LatchValue & 0x0F);
  SetChrBank8k(LatchValue >> 4);
}

void InitMapper144(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8001, 0xFFFF); }
