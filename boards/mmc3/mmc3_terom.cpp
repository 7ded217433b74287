// TEROM: MMC3 board with 32 KB PRG, 32 KB CHR, no WRAM.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_table.h"

void InitBoardTEROM(CartridgeInfo* info) { Mmc3Core_Init(info, 32, 32, 0, 0); }
