// iNES 211: the TEK90 core with only the sprite-fetch IRQ clock wired, CHR ROM name tables
// always selectable, and the DIP value starting at 0xC0.
#include "boards/board_inits.h"
#include "boards/tek90/tek90_core.h"

void InitMapper211(CartridgeInfo* info) { Tek_Init(info, 0, 1, false); }
