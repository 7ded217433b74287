// iNES 119 and UNIF TQROM: MMC3 with 8 KB of CHR RAM for every CHR bank with bit 6 set.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"

namespace {

void Tqrom_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1kFromChip((bank & 0x40) ? kMmc3ChrRamChip : 0, address, bank & 0x3F);
}

}  // namespace

void InitBoardTQROM(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 64, 0, 0);
  Mmc3ChrWrap = Tqrom_ChrWrap;
  // Saved too: a state load would otherwise keep whatever tiles the RAM held.
  Mmc3Derived_AddChrRam(8192);
}

void InitMapper119(CartridgeInfo* info) { InitBoardTQROM(info); }
