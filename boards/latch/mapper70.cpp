// iNES 70: 16 KB PRG at 0x8000 from the high nibble, 8 KB CHR from the low nibble.
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank16k(0x8000, LatchValue >> 4);
  SetPrgBank16k(0xC000, -1);
  SetChrBank8k(LatchValue & 0x0F);
}

void InitMapper70(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8000, 0xFFFF); }
