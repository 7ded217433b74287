// iNES 155: MMC1 whose WRAM has no disable input, so PRG bit 4 leaves it enabled.
#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_table.h"

void InitMapper155(CartridgeInfo* info) {
  Mmc1Core_Init(info, 512, 256, 8, info->hasBattery);
  Mmc1WramAlwaysOn = 1;
}
