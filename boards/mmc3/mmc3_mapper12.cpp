// iNES 12: MMC3 with an outer CHR bit for each pattern-table half, latched at $4100-$5FFF.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0 bit 0: CHR bit 8 of $0000-$0FFF; E1 bit 0: CHR bit 8 of $1000-$1FFF.
void Mapper12_ChrWrap(uint32_t address, uint8_t bank) {
  int outer = (address < 0x1000 ? Mmc3ExtraRegs[0] : Mmc3ExtraRegs[1]) & 1;
  SetChrBank1k(address, bank | (outer << 8));
}

// The cartridge re-maps nothing here: the bits take effect at the next CHR mapping.
void Mapper12_WriteOuter(uint32_t, uint8_t value) {
  Mmc3ExtraRegs[0] = value & 1;
  Mmc3ExtraRegs[1] = (value >> 4) & 1;
}

void Mapper12_Power() {
  Mmc3ExtraRegs[0] = Mmc3ExtraRegs[1] = 0;
  Mmc3Core_Power();
  MapWriteRange(0x4100, 0x5FFF, Mapper12_WriteOuter);
}

}  // namespace

void InitMapper12(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  Mmc3ChrWrap = Mapper12_ChrWrap;
  info->power = Mapper12_Power;
  Mmc3Derived_AddOuterRegs(2);
}
