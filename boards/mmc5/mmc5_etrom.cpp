// ETROM: MMC5 board with 16 KB of WRAM, battery from the image.
#include "boards/board_inits.h"
#include "boards/mmc5/mmc5.h"
#include "core/cartridge/board_table.h"

void InitBoardETROM(CartridgeInfo* info) { Mmc5Core_Init(info, 16, info->hasBattery); }
