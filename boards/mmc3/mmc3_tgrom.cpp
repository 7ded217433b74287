// TGROM: MMC3 board with 512 KB PRG and 8 KB CHR RAM from the loader, no WRAM.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_table.h"

void InitBoardTGROM(CartridgeInfo* info) { Mmc3Core_Init(info, 512, 0, 0, 0); }
