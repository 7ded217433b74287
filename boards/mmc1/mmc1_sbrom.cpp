// SBROM: MMC1 board with 128 KB PRG, 64 KB CHR, no WRAM.
#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_table.h"

void InitBoardSBROM(CartridgeInfo* info) { Mmc1Core_Init(info, 128, 64, 0, 0); }
