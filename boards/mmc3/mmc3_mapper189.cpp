// iNES 189: MMC3 for IRQ, CHR and mirroring; PRG is one 32 KB bank from $4120-$7FFF.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0: the written byte ORed with its high nibble; bits 0-1 pick the 32 KB bank.
void Mapper189_PrgWrap(uint32_t, uint8_t) { SetPrgBank32k(0x8000, Mmc3ExtraRegs[0] & 3); }

void Mapper189_WriteOuter(uint32_t, uint8_t value) {
  Mmc3ExtraRegs[0] = uint8_t(value | (value >> 4));
  Mmc3Core_SyncPrg(Mmc3Command);
}

void Mapper189_Power() {
  Mmc3ExtraRegs[0] = Mmc3ExtraRegs[1] = 0;
  Mmc3Core_Power();
  MapWriteRange(0x4120, 0x7FFF, Mapper189_WriteOuter);
}

}  // namespace

void InitMapper189(CartridgeInfo* info) {
  Mmc3Core_Init(info, 256, 256, 0, 0);
  Mmc3PrgWrap = Mapper189_PrgWrap;
  info->power = Mapper189_Power;
  Mmc3Derived_AddOuterRegs(2);
}
