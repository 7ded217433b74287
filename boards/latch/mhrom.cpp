// MHROM / GNROM: 32 KB PRG from the high nibble, 8 KB CHR from the low nibble (iNES 66).
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank32k(0x8000, LatchValue >> 4);
  SetChrBank8k(LatchValue & 0x0F);
}

void InitBoardMHROM(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8000, 0xFFFF); }
