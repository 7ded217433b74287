// UNIF SHERO: MMC3 with an outer register at $4100 that adds CHR bit 8 per quarter of the
// pattern tables or shows a whole 8 KB CHR RAM instead, and a byte at $4100 that every soft
// reset inverts (the cartridge's game-select switch).
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

// 0x00 after power, then 0xFF and 0x00 in turn at each soft reset. Saved, so a state taken
// after a reset reads back the same switch.
uint8_t SheroToggle = 0;

// E0 ($4100): bit 6 the CHR RAM; bits 3, 2, 0, 1 CHR bit 8 of $0000, $0800, $1000, $1800.
void Shero_ChrWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  if (e0 & 0x40) {
    SetChrBank8kFromChip(kMmc3ChrRamChip, 0, 0);
    return;
  }
  static const uint8_t kHighBit[4] = {3, 2, 0, 1};
  int high = ((e0 >> kHighBit[(address >> 11) & 3]) & 1) << 8;
  SetChrBank1k(address, bank | high);
}

void Shero_WriteOuter(uint32_t, uint8_t value) {
  Mmc3ExtraRegs[0] = value;
  Mmc3Core_SyncChr(Mmc3Command);
}

uint8_t Shero_ReadToggle(uint32_t) { return SheroToggle; }

void Shero_Power() {
  SheroToggle = 0;
  Mmc3Core_Power();
  MapWriteRange(0x4100, 0x4100, Shero_WriteOuter);
  MapReadRange(0x4100, 0x4100, Shero_ReadToggle);
}

void Shero_Reset() {
  Mmc3Core_Reset();
  SheroToggle = uint8_t(~SheroToggle);
}

void Shero_Restore(int version) {
  SheroToggle = SheroToggle ? 0xFF : 0x00;
  Mmc3Core_Restore(version);
}

}  // namespace

void InitBoardSHERO(CartridgeInfo* info) {
  Mmc3Core_Init(info, 256, 512, 0, 0);
  Mmc3ChrWrap = Shero_ChrWrap;
  info->power = Shero_Power;
  info->reset = Shero_Reset;
  StateRestoreHook = Shero_Restore;
  SheroToggle = 0;
  Mmc3Derived_AddOuterRegs(4);
  // The CHR RAM and the switch are saved under tags of their own, so no loader record (the
  // loader's "CHRR" of an image without CHR ROM) can stand for them.
  Mmc3Derived_AddChrRam(8192, "SHCR");
  AddExState(&SheroToggle, 1, 0, "SHTG");
}
