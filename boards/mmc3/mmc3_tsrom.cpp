// TSROM: MMC3 board with 512 KB PRG, 256 KB CHR and 8 KB WRAM without battery.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_table.h"

void InitBoardTSROM(CartridgeInfo* info) { Mmc3Core_Init(info, 512, 256, 8, 0); }
