// iNES 47: two-game MMC3 multicart; bit 0 at $6000-$7FFF picks the 128 KB half.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

uint8_t Half() { return Mmc3ExtraRegs[0] & 1; }  // E0 bit 0: game ($6000-$7FFF)

// The half replaces bank bit 4, so neither game can reach the other's sixteen banks: bank 0x1E
// becomes 16 | 14 = 30 in half 1 and 14 in half 0.
void Mapper47_PrgWrap(uint32_t address, uint8_t bank) {
  SetPrgBank8k(address, (Half() << 4) | (bank & 0x0F));
}
void Mapper47_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1k(address, (bank & 0x7F) | (Half() << 7));
}

void Mapper47_WriteOuter(uint32_t, uint8_t value) {
  Mmc3ExtraRegs[0] = value & 1;
  // PRG and CHR both depend on E0 and must move together.
  Mmc3Core_SyncPrg(Mmc3Command);
  Mmc3Core_SyncChr(Mmc3Command);
}

void Mapper47_Power() {
  Mmc3ExtraRegs[0] = 0;
  Mmc3Core_Power();
  MapWriteRange(0x6000, 0x7FFF, Mapper47_WriteOuter);
}

}  // namespace

void InitMapper47(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  // Set after the core's init, so nothing it assigns can replace these wraps.
  Mmc3PrgWrap = Mapper47_PrgWrap;
  Mmc3ChrWrap = Mapper47_ChrWrap;
  info->power = Mapper47_Power;
  Mmc3Derived_AddOuterRegs(1);
}
