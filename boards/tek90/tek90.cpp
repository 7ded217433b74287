// TEK90 (iNES 90 and 160): every IRQ clock source is wired; name tables follow D1's mirroring.
#include "boards/board_inits.h"
#include "boards/tek90/tek90_core.h"

void InitBoardTEK90(CartridgeInfo* info) { Tek_Init(info, 0, 0, true); }
