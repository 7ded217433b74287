// iNES 205: MMC3 multicart with a block register at $6800-$6FFF and $7800-$7FFF.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0 bits 0-1: block; blocks 2 and 3 have 128 KB of PRG, 0 and 1 have 256 KB.
void Mapper205_PrgWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  int mask = (e0 & 2) ? 0x0F : 0x1F;
  SetPrgBank8k(address, (bank & mask) | ((e0 & 3) << 4));
}

void Mapper205_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1k(address, bank | ((Mmc3ExtraRegs[0] & 3) << 7));
}

// Every write in the range re-maps, whether it hit the register's addresses or not.
void Mapper205_WriteOuter(uint32_t address, uint8_t value) {
  if ((address & 0x6800) == 0x6800) Mmc3ExtraRegs[0] = value;
  Mmc3Core_SyncPrg(Mmc3Command);
  Mmc3Core_SyncChr(Mmc3Command);
}

void Mapper205_Reset() {
  Mmc3ExtraRegs[0] = 0;
  Mmc3Core_Reset();
}

void Mapper205_Power() {
  Mmc3ExtraRegs[0] = 0;  // also at power, so every power-on starts in block 0
  Mmc3Core_Power();
  MapWriteRange(0x4020, 0x7FFF, Mapper205_WriteOuter);
}

}  // namespace

void InitMapper205(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, 0);
  Mmc3PrgWrap = Mapper205_PrgWrap;
  Mmc3ChrWrap = Mapper205_ChrWrap;
  info->power = Mapper205_Power;
  info->reset = Mapper205_Reset;
  Mmc3Derived_AddOuterRegs(1);
}
