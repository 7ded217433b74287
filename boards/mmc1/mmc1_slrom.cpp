// SLROM: MMC1 board with 256 KB PRG, 128 KB CHR, no WRAM.
#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_table.h"

void InitBoardSLROM(CartridgeInfo* info) { Mmc1Core_Init(info, 256, 128, 0, 0); }
