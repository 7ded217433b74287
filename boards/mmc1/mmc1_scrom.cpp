// SCROM: MMC1 board with 128 KB PRG, 128 KB CHR, no WRAM.
#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_table.h"

void InitBoardSCROM(CartridgeInfo* info) { Mmc1Core_Init(info, 128, 128, 0, 0); }
