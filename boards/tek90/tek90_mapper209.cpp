// iNES 209: the TEK90 core with only the sprite-fetch IRQ clock wired and CHR ROM name tables
// selectable by D0 bit 5.
#include "boards/board_inits.h"
#include "boards/tek90/tek90_core.h"

void InitMapper209(CartridgeInfo* info) { Tek_Init(info, 1, 0, false); }
