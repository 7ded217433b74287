// SAROM: MMC1 board with 128 KB PRG, 64 KB CHR and 8 KB WRAM (battery from the image).
#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_table.h"

void InitBoardSAROM(CartridgeInfo* info) { Mmc1Core_Init(info, 128, 64, 8, info->hasBattery); }
