// iNES 218: MMC3 with an NROM-like PRG mode chosen at $5000-$5FFF.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0 ($5000-$5FFF): bit 7 NROM mode, bit 5 32 KB (else 16 KB twice), bits 0-4 the bank.
void Mapper218_PrgWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  if (!(e0 & 0x80)) {
    SetPrgBank8k(address, bank & 0x3F);
  } else if (e0 & 0x20) {
    SetPrgBank32k(0x8000, (e0 & 0x1F) >> 2);
  } else {
    SetPrgBank16k(0x8000, e0 & 0x1F);
    SetPrgBank16k(0xC000, e0 & 0x1F);
  }
}

void Mapper218_WriteOuter(uint32_t, uint8_t value) {
  Mmc3ExtraRegs[0] = value;
  Mmc3Core_SyncPrg(Mmc3Command);
}

// A command filter of the board that no cartridge wires in: outside the NROM mode it would
// move command bits 0-2 onto the registers the board actually has.
[[maybe_unused]] void Mapper218_WriteFilteredControl(uint32_t address, uint8_t value) {
  static const uint8_t kCommand[8] = {0, 1, 0, 3, 0, 5, 6, 7};
  if (!(value & 0x80)) value = kCommand[value & 7];
  Mmc3Core_WriteControl(address, value);
}

void Mapper218_Power() {
  Mmc3ExtraRegs[0] = Mmc3ExtraRegs[1] = Mmc3ExtraRegs[2] = 0;
  Mmc3Core_Power();
  MapWriteRange(0x5000, 0x5FFF, Mapper218_WriteOuter);
}

}  // namespace

void InitMapper218(CartridgeInfo* info) {
  Mmc3Core_Init(info, 256, 256, 0, 0);
  Mmc3PrgWrap = Mapper218_PrgWrap;
  info->power = Mapper218_Power;
  Mmc3Derived_AddOuterRegs(3);
}
