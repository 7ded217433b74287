// iNES 192: MMC3 with 4 KB of CHR RAM answering as CHR banks 8-11.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"

namespace {

void Mapper192_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1kFromChip((bank >= 8 && bank <= 11) ? kMmc3ChrRamChip : 0, address, bank);
}

}  // namespace

void InitMapper192(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  Mmc3ChrWrap = Mapper192_ChrWrap;
  Mmc3Derived_AddChrRam(4096);
}
