// EKROM: MMC5 board with 8 KB of WRAM, battery from the image.
#include "boards/board_inits.h"
#include "boards/mmc5/mmc5.h"
#include "core/cartridge/board_table.h"

void InitBoardEKROM(CartridgeInfo* info) { Mmc5Core_Init(info, 8, info->hasBattery); }
