// iNES 37: MMC3 multicart with a two-bit outer bank register at $6000-$7FFF.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0 bits 0-1: outer block ($6000-$7FFF bits 1-2). Block 2 is 128 KB, the others 64 KB.
uint8_t Outer() { return Mmc3ExtraRegs[0] & 3; }

// Block 2 keeps four bank bits and lands on banks 16-31. The others keep three, so block 1 covers
// 8-15 and block 3 covers 24-31, the upper half of block 2's range. In block 1, bank 0x3E gives 6
// | 8 = 14.
void Mapper37_PrgWrap(uint32_t address, uint8_t bank) {
  int mask = Outer() == 2 ? 0x0F : 0x07;
  SetPrgBank8k(address, (bank & mask) | (Outer() << 3));
}

void Mapper37_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1k(address, (bank & 0x7F) | (Outer() << 6));
}

void Mapper37_Sync() {
  Mmc3Core_SyncPrg(Mmc3Command);
  Mmc3Core_SyncChr(Mmc3Command);
}

void Mapper37_WriteOuter(uint32_t, uint8_t value) {
  Mmc3ExtraRegs[0] = (value >> 1) & 3;
  // The wraps read E0 only when they run, so the banks must be mapped again after it changes.
  Mapper37_Sync();
}

void Mapper37_Reset() {
  Mmc3ExtraRegs[0] = 0;
  Mmc3Core_Reset();
}

void Mapper37_Power() {
  // Cleared before the core's power, so any mapping done there uses block 0.
  Mmc3ExtraRegs[0] = 0;
  Mmc3Core_Power();
  MapWriteRange(0x6000, 0x7FFF, Mapper37_WriteOuter);
}

}  // namespace

void InitMapper37(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  Mmc3PrgWrap = Mapper37_PrgWrap;
  Mmc3ChrWrap = Mapper37_ChrWrap;
  info->power = Mapper37_Power;
  info->reset = Mapper37_Reset;
  Mmc3Derived_AddOuterRegs(1);
}
