// TR1ROM and TFROM: MMC3 board with 512 KB PRG, 64 KB CHR, no WRAM (TR1ROM has four-screen
// nametables, a flag of its table entry).
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_table.h"

void InitBoardTR1ROM(CartridgeInfo* info) { Mmc3Core_Init(info, 512, 64, 0, 0); }
