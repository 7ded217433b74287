// CPROM: fixed 32 KB PRG, 16 KB CHR RAM with the upper 4 KB switched (iNES 13).
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetChrBank4k(0x0000, 0);
  SetChrBank4k(0x1000, LatchValue & 3);
  SetPrgBank16k(0x8000, 0);
  SetPrgBank16k(0xC000, 1);
}

void InitBoardCPROM(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8000, 0xFFFF); }
