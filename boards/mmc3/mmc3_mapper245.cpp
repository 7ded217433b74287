// iNES 245: MMC3 with 8 KB of CHR RAM; bit 1 of the last CHR bank number selects the
// upper 512 KB of PRG.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0: the CHR bank last handed to the wrap (R5 after a full CHR sync); bit 1 is PRG bit 6.
void Mapper245_PrgWrap(uint32_t address, uint8_t bank) {
  SetPrgBank8k(address, (bank & 0x3F) | ((Mmc3ExtraRegs[0] & 2) << 5));
}

void Mapper245_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1k(address, bank & 7);
  Mmc3ExtraRegs[0] = bank;
  Mmc3Core_SyncPrg(Mmc3Command);
}

void Mapper245_WriteControl(uint32_t address, uint8_t value) {
  uint8_t before = Mmc3Command;
  Mmc3Core_WriteControl(address, value);
  // A command that flips both swap bits maps CHR before the core stores it, so the PRG
  // sync inside the CHR wrap used the old PRG swap; map PRG again with the new command.
  if ((address & 0xE001) == 0x8000 && ((before ^ value) & 0x80)) Mmc3Core_SyncPrg(Mmc3Command);
}

void Mapper245_Power() {
  Mmc3ExtraRegs[0] = 0;
  Mmc3Core_Power();
  MapWriteRange(0x8000, 0xBFFF, Mapper245_WriteControl);
}

}  // namespace

void InitMapper245(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  Mmc3PrgWrap = Mapper245_PrgWrap;
  Mmc3ChrWrap = Mapper245_ChrWrap;
  info->power = Mapper245_Power;
  Mmc3Derived_AddOuterRegs(1);
}
