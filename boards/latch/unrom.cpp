// UNROM: 16 KB PRG latch at 0x8000, last bank fixed at 0xC000, CHR RAM or ROM bank 0 (iNES 2).
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank16k(0x8000, LatchValue);
  SetPrgBank16k(0xC000, -1);
  SetChrBank8k(0);
}

void InitBoardUNROM(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8000, 0xFFFF); }
