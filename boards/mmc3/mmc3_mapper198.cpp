// iNES 198: MMC3 with 4 KB of CHR RAM as CHR banks 0-3 and 4 KB of extra WRAM at $5000.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"

void InitMapper198(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  Mmc3ChrWrap = [](uint32_t address, uint8_t bank) {
    SetChrBank1kFromChip(bank <= 3 ? kMmc3ChrRamChip : 0, address, bank);
  };
  Mmc3Derived_AddChrRam(4096);
  Mmc3Derived_AddExtraWram(info);
}
