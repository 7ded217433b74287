// iNES 78: 16 KB PRG, 8 KB CHR and a one-screen page select in bit 3.
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank16k(0x8000, LatchValue & 7);
  SetPrgBank16k(0xC000, -1);
  SetChrBank8k(LatchValue >> 4);
  SetMirroring(MirrorSingleLow + ((LatchValue >> 3) & 1));
}

void InitMapper78(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8000, 0xFFFF); }
