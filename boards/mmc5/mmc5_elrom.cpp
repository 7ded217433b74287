// ELROM: MMC5 board with no WRAM.
#include "boards/board_inits.h"
#include "boards/mmc5/mmc5.h"
#include "core/cartridge/board_table.h"

void InitBoardELROM(CartridgeInfo* info) { Mmc5Core_Init(info, 0, 0); }
