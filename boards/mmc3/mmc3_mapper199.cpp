// iNES 199: MMC3 with 1 MB of PRG (banks from 0x50 fold back) and 4 KB of extra WRAM at
// $5000.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"

void InitMapper199(CartridgeInfo* info) {
  Mmc3Core_Init(info, 1024, 256, 8, info->hasBattery);
  Mmc3PrgWrap = [](uint32_t address, uint8_t bank) {
    SetPrgBank8k(address, bank < 0x50 ? bank : (bank & 0x4F));
  };
  Mmc3Derived_AddExtraWram(info);
}
