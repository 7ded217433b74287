// iNES 49: MMC3 multicart with an outer register at $6000-$7FFF that answers only while
// $A001 bit 7 is set; it also switches between MMC3 banking and one 32 KB bank.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0 ($6000-$7FFF): bit 0 MMC3 PRG mode, bits 4-5 32 KB bank, bits 6-7 block.
void Mapper49_PrgWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  if (e0 & 1) {
    SetPrgBank8k(address, (bank & 0x0F) | ((e0 >> 6) << 4));
  } else {
    SetPrgBank32k(0x8000, (e0 >> 4) & 3);
  }
}

void Mapper49_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1k(address, (bank & 0x7F) | ((Mmc3ExtraRegs[0] >> 6) << 7));
}

void Mapper49_WriteOuter(uint32_t, uint8_t value) {
  if (!(Mmc3WramControl & 0x80)) return;
  Mmc3ExtraRegs[0] = value;
  Mmc3Core_SyncPrg(Mmc3Command);
  Mmc3Core_SyncChr(Mmc3Command);
}

void Mapper49_Reset() {
  Mmc3ExtraRegs[0] = 0;
  Mmc3Core_Reset();
}

void Mapper49_Power() {
  Mmc3ExtraRegs[0] = 0;
  Mmc3Core_Power();
  MapWriteRange(0x6000, 0x7FFF, Mapper49_WriteOuter);
  MapReadRange(0x6000, 0x7FFF, ReadOpenBus);
}

}  // namespace

void InitMapper49(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 0, 0);
  Mmc3PrgWrap = Mapper49_PrgWrap;
  Mmc3ChrWrap = Mapper49_ChrWrap;
  info->power = Mapper49_Power;
  info->reset = Mapper49_Reset;
  Mmc3Derived_AddOuterRegs(1);
}
