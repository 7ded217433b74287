// TLROM and TVROM: MMC3 board with 512 KB PRG, 256 KB CHR, no WRAM (TVROM has four-screen
// nametables, a flag of its table entry).
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_table.h"

void InitBoardTLROM(CartridgeInfo* info) { Mmc3Core_Init(info, 512, 256, 0, 0); }
