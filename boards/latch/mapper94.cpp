// iNES 94: UNROM-like, the 16 KB PRG bank in bits 2 and up.
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank16k(0x8000, LatchValue >> 2);
  SetPrgBank16k(0xC000, -1);
  SetChrBank8k(0);
}

void InitMapper94(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8000, 0xFFFF); }
