// UNIF Super24in1SC03: MMC3 multicart with a PRG mask and base and a CHR base at
// $5FF0-$5FF2, over PRG chips of 512 KB each, and an 8 KB CHR RAM for the menu.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

// E0 ($5FF0): bits 0-2 the PRG mask, bit 5 the CHR RAM. E1 ($5FF1): the PRG base in 16 KB.
// E2 ($5FF2): the CHR base in 8 KB.
void Super24_PrgWrap(uint32_t address, uint8_t bank) {
  static const uint8_t kMask[8] = {63, 31, 15, 1, 3, 0, 0, 0};
  int k = (bank & kMask[Mmc3ExtraRegs[0] & 7]) | (Mmc3ExtraRegs[1] << 1);
  SetPrgBank8kFromChip(k >> 6, address, k);
}

void Super24_ChrWrap(uint32_t address, uint8_t bank) {
  if (Mmc3ExtraRegs[0] & 0x20) {
    SetChrBank1kFromChip(kMmc3ChrRamChip, address, bank);
    return;
  }
  int k = bank | (Mmc3ExtraRegs[2] << 3);
  SetChrBank1kFromChip(k >> 9, address, k);
}

void Super24_WriteOuter(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x5FF0:
      Mmc3ExtraRegs[0] = value;
      Mmc3Core_SyncPrg(Mmc3Command);
      Mmc3Core_SyncChr(Mmc3Command);
      break;
    case 0x5FF1:
      Mmc3ExtraRegs[1] = value;
      Mmc3Core_SyncPrg(Mmc3Command);
      break;
    case 0x5FF2:
      Mmc3ExtraRegs[2] = value;
      Mmc3Core_SyncChr(Mmc3Command);
      break;
    default:
      break;
  }
}

// The menu: its last 8 KB banks in PRG chip 4, CHR from the RAM.
void Super24_OuterDefaults() {
  Mmc3ExtraRegs[0] = 0x24;
  Mmc3ExtraRegs[1] = 0x9F;
  Mmc3ExtraRegs[2] = 0;
}

void Super24_Power() {
  Super24_OuterDefaults();
  Mmc3Core_Power();
  MapWriteRange(0x5000, 0x7FFF, Super24_WriteOuter);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
}

void Super24_Reset() {
  Super24_OuterDefaults();
  Mmc3Core_Reset();
}

}  // namespace

void InitBoardSuper24in1SC03(CartridgeInfo* info) {
  Mmc3Core_Init(info, 128, 256, 0, 0);
  Mmc3PrgWrap = Super24_PrgWrap;
  Mmc3ChrWrap = Super24_ChrWrap;
  info->power = Super24_Power;
  info->reset = Super24_Reset;
  Mmc3Derived_ClearOuterRegs();
  AddExState(Mmc3ExtraRegs, 3, 0, "BIG2");
  // "CHRR", or "CHRX" when the loader's own CHR RAM already holds "CHRR".
  Mmc3Derived_AddChrRam(8192);
}
