// iNES 11: 32 KB PRG from the low nibble, 8 KB CHR from the high nibble.
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank32k(0x8000, LatchValue & 0x0F);
  SetChrBank8k(LatchValue >> 4);
}

void InitMapper11(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8000, 0xFFFF); }
