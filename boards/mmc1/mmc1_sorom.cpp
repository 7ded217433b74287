// SOROM: MMC1 board with 256 KB PRG, 8 KB CHR RAM and 16 KB WRAM in two
// pages (the battery keeps the second).
#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_table.h"

void InitBoardSOROM(CartridgeInfo* info) { Mmc1Core_Init(info, 256, 0, 16, info->hasBattery); }
