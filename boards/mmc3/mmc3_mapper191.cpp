// iNES 191: MMC3 with 2 KB of CHR RAM for every CHR bank with bit 7 set.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"

namespace {

void Mapper191_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1kFromChip((bank & 0x80) ? kMmc3ChrRamChip : 0, address, bank);
}

}  // namespace

void InitMapper191(CartridgeInfo* info) {
  Mmc3Core_Init(info, 256, 256, 8, info->hasBattery);
  Mmc3ChrWrap = Mapper191_ChrWrap;
  Mmc3Derived_AddChrRam(2048);
}
