// iNES 152: iNES 70 plus a one-screen page select in bit 7.
#include "boards/board_inits.h"
#include "boards/latch/latch_core.h"
#include "core/cartridge/cartridge.h"

static void Sync() {
  SetPrgBank16k(0x8000, (LatchValue >> 4) & 7);
  SetPrgBank16k(0xC000, -1);
  SetChrBank8k(LatchValue & 0x0F);
  SetMirroring(MirrorSingleLow + (LatchValue >> 7));
}

void InitMapper152(CartridgeInfo* info) { LatchCore_Init(info, Sync, 0, 0x8000, 0xFFFF); }
