// HKROM: MMC3 board with 512 KB PRG, 512 KB CHR and 1 KB WRAM at $7000, repeated every 1 KB
// (battery from the image).
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_table.h"

void InitBoardHKROM(CartridgeInfo* info) { Mmc3Core_Init(info, 512, 512, 1, info->hasBattery); }
