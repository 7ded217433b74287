// iNES 52: MMC3 multicart whose outer register locks after its first write; later writes
// to $6000-$7FFF reach the WRAM until reset.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0: bits 1-2 PRG block, bit 0 with bit 3 and bits 4-6 the CHR block, bit 3 128 KB PRG,
// bit 6 128 KB CHR; E1: locked.
void Mapper52_PrgWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  int mask = (e0 & 8) ? 0x0F : 0x1F;
  int block = (e0 & 6) | ((e0 >> 3) & e0 & 1);
  SetPrgBank8k(address, (bank & mask) | (block << 4));
}

void Mapper52_ChrWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  int low = (e0 & 0x40) ? (bank & 0x7F) : bank;
  int block = ((e0 >> 3) & 4) | ((e0 >> 1) & 2) | ((e0 >> 6) & (e0 >> 4) & 1);
  SetChrBank1k(address, low | (block << 7));
}

void Mapper52_WriteOuter(uint32_t address, uint8_t value) {
  if (Mmc3ExtraRegs[1]) {
    Mmc3Core_WriteWram(address, value);
    return;
  }
  Mmc3ExtraRegs[0] = value;
  Mmc3ExtraRegs[1] = 1;
  Mmc3Core_SyncPrg(Mmc3Command);
  Mmc3Core_SyncChr(Mmc3Command);
}

void Mapper52_Reset() {
  Mmc3ExtraRegs[0] = Mmc3ExtraRegs[1] = 0;
  Mmc3Core_Reset();
}

void Mapper52_Power() {
  Mmc3ExtraRegs[0] = Mmc3ExtraRegs[1] = 0;
  Mmc3Core_Power();
  MapWriteRange(0x6000, 0x7FFF, Mapper52_WriteOuter);
}

}  // namespace

void InitMapper52(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  Mmc3PrgWrap = Mapper52_PrgWrap;
  Mmc3ChrWrap = Mapper52_ChrWrap;
  info->power = Mapper52_Power;
  info->reset = Mapper52_Reset;
  Mmc3Derived_AddOuterRegs(2);
}
