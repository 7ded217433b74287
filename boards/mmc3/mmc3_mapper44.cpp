// iNES 44: MMC3 multicart whose outer block register sits on the odd $A001 port.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0 bits 0-2: block ($A001). Blocks 6 and 7 are twice as large as the others.
uint8_t Block() { return Mmc3ExtraRegs[0] & 7; }

void Mapper44_PrgWrap(uint32_t address, uint8_t bank) {
  int mask = Block() < 6 ? 0x0F : 0x1F;
  SetPrgBank8k(address, (bank & mask) | (Block() << 4));
}

void Mapper44_ChrWrap(uint32_t address, uint8_t bank) {
  int low = Block() > 5 ? bank : (bank & 0x7F);
  SetChrBank1k(address, low | (Block() << 7));
}

// Even addresses keep the chip's mirroring port; odd ones hold the block, not WRAM control.
void Mapper44_WriteA000(uint32_t address, uint8_t value) {
  if (!(address & 1)) {
    Mmc3Core_WriteControl(address, value);
    return;
  }
  Mmc3ExtraRegs[0] = value & 7;
  Mmc3Core_SyncPrg(Mmc3Command);
  Mmc3Core_SyncChr(Mmc3Command);
}

void Mapper44_Power() {
  Mmc3ExtraRegs[0] = 0;
  Mmc3Core_Power();
  MapWriteRange(0xA000, 0xBFFF, Mapper44_WriteA000);
}

}  // namespace

void InitMapper44(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  Mmc3PrgWrap = Mapper44_PrgWrap;
  Mmc3ChrWrap = Mapper44_ChrWrap;
  info->power = Mapper44_Power;
  Mmc3Derived_AddOuterRegs(1);
}
