// iNES 107: 32 KB PRG from bits 1-2, 8 KB CHR from bits 0-2.
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank32k(0x8000, (LatchValue >> 1) & 3);
  SetChrBank8k(LatchValue & 7);
}

void InitMapper107(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0xFF, 0x8000, 0xFFFF); }
