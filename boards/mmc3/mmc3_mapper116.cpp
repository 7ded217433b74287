// iNES 116: MMC3 whose $4100 register can show 8 KB of CHR RAM in place of the CHR ROM.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0 ($4100): bit 1 shows the whole CHR RAM.
void Mapper116_ChrWrap(uint32_t address, uint8_t bank) {
  if (Mmc3ExtraRegs[0] & 2) {
    SetChrBank8kFromChip(kMmc3ChrRamChip, 0, 0);
  } else {
    SetChrBank1k(address, bank);
  }
}

void Mapper116_WriteMode(uint32_t, uint8_t value) {
  Mmc3ExtraRegs[0] = value;
  Mmc3Core_SyncChr(Mmc3Command);
}

void Mapper116_Power() {
  Mmc3Derived_ClearOuterRegs();  // every power-on starts on the ROM
  Mmc3Core_Power();
  MapWriteRange(0x4100, 0x4100, Mapper116_WriteMode);
}

}  // namespace

void InitMapper116(CartridgeInfo* info) {
  Mmc3Core_Init(info, 128, 512, 0, 0);
  Mmc3ChrWrap = Mapper116_ChrWrap;
  info->power = Mapper116_Power;
  Mmc3Derived_AddOuterRegs(4);
  // Saved too: a state load would otherwise keep whatever tiles the RAM held.
  Mmc3Derived_AddChrRam(8192);
}
