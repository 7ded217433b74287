// CNROM: fixed PRG, 8 KB CHR bank latch (iNES 3).
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetChrBank8k(LatchValue & 3);
  SetPrgBank16k(0x8000, 0);
  SetPrgBank16k(0xC000, 1);
}

void InitBoardCNROM(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8000, 0xFFFF); }
