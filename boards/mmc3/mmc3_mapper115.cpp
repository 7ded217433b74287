// iNES 115: MMC3 with a 32 KB PRG mode at $6000 and an outer CHR bit at $6001.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0 ($6000): bit 7 32 KB mode, bits 1-2 its bank. E1 ($6001): bit 0 CHR bit 8.
void Mapper115_PrgWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  if (e0 & 0x80) {
    SetPrgBank32k(0x8000, (e0 >> 1) & 3);
  } else {
    SetPrgBank8k(address, bank);
  }
}

void Mapper115_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1k(address, bank | ((Mmc3ExtraRegs[1] << 8) & 0x1FF));
}

// Only PRG is re-mapped: the CHR bit shows at the next CHR mapping.
void Mapper115_WriteOuter(uint32_t address, uint8_t value) {
  if (address == 0x6000) Mmc3ExtraRegs[0] = value;
  if (address == 0x6001) Mmc3ExtraRegs[1] = value;
  Mmc3Core_SyncPrg(Mmc3Command);
}

void Mapper115_Power() {
  Mmc3ExtraRegs[0] = Mmc3ExtraRegs[1] = 0;  // every power-on starts the same
  Mmc3Core_Power();
  MapWriteRange(0x4100, 0x7FFF, Mapper115_WriteOuter);
  MapReadRange(0x4100, 0x7FFF, ReadOpenBus);
}

}  // namespace

void InitMapper115(CartridgeInfo* info) {
  Mmc3Core_Init(info, 128, 512, 0, 0);
  Mmc3PrgWrap = Mapper115_PrgWrap;
  Mmc3ChrWrap = Mapper115_ChrWrap;
  info->power = Mapper115_Power;
  Mmc3Derived_AddOuterRegs(2);
}
