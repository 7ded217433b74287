// SEROM: MMC1 board with 32 KB PRG, 64 KB CHR, no WRAM.
#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_table.h"

void InitBoardSEROM(CartridgeInfo* info) { Mmc1Core_Init(info, 32, 64, 0, 0); }
