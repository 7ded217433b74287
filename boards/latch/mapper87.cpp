// iNES 87: fixed PRG, 8 KB CHR bank from bits 1 and up, latch from 0x6000.
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank16k(0x8000, 0);
  SetPrgBank16k(0xC000, 1);
  SetChrBank8k(LatchValue >> 1);
}

void InitMapper87(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0xFF, 0x6000, 0xFFFF); }
