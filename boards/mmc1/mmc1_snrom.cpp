// SNROM: MMC1 board with 256 KB PRG, 8 KB CHR RAM and 8 KB WRAM (battery from the image).
#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_table.h"

void InitBoardSNROM(CartridgeInfo* info) { Mmc1Core_Init(info, 256, 0, 8, info->hasBattery); }
