// ANROM: 32 KB PRG latch and one-screen page select (iNES 7).
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank32k(0x8000, LatchValue & 0x0F);
  SetMirroring(MirrorSingleLow + ((LatchValue >> 4) & 1));  // one-screen only, never H or V
  SetChrBank8k(0);
}

void InitBoardANROM(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8000, 0xFFFF); }
