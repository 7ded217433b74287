// iNES 165: MMC3 whose CHR halves follow a latch set by pattern fetches at $xFD0/$xFE0 (as
// on the MMC2), with 4 KB of CHR RAM shown for a register value of 0.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"

namespace {

// E0: the fetch latch, 0xFD ($0000 from R0, $1000 from R2) or 0xFE (R1 and R4).
void MapHalf(uint32_t address, uint8_t reg) {
  if (reg == 0) {
    SetChrBank4kFromChip(kMmc3ChrRamChip, address, 0);
  } else {
    SetChrBank4k(address, (reg >> 2) & 0x3F);
  }
}

void ApplyLatch() {
  if (Mmc3ExtraRegs[0] == 0xFD) {
    MapHalf(0x0000, Mmc3BankRegs[0]);
    MapHalf(0x1000, Mmc3BankRegs[2]);
  } else if (Mmc3ExtraRegs[0] == 0xFE) {
    MapHalf(0x0000, Mmc3BankRegs[1]);
    MapHalf(0x1000, Mmc3BankRegs[4]);
  }
}

// Only a write to a register of the latched pair shows; address and bank are not used.
void Mapper165_ChrWrap(uint32_t, uint8_t) {
  switch (Mmc3Command & 7) {
    case 0:
    case 2:
      if (Mmc3ExtraRegs[0] == 0xFD) ApplyLatch();
      break;
    case 1:
    case 4:
      if (Mmc3ExtraRegs[0] == 0xFE) ApplyLatch();
      break;
    default:
      break;
  }
}

void Mapper165_PpuAddress(uint32_t address) {
  uint32_t tile = address & 0x1FF0;
  if (tile == 0x1FD0) {
    Mmc3ExtraRegs[0] = 0xFD;
    ApplyLatch();
  } else if (tile == 0x1FE0) {
    Mmc3ExtraRegs[0] = 0xFE;
    ApplyLatch();
  }
}

// The wrap maps nothing unless the command names a latched register, so the core's
// re-sync alone could leave the halves of before the load; map the latched pair too.
void Mapper165_Restore(int version) {
  Mmc3Core_Restore(version);
  ApplyLatch();
}

void Mapper165_Power() {
  Mmc3Derived_ClearOuterRegs();
  Mmc3ExtraRegs[0] = 0xFD;
  Mmc3Core_Power();
  ApplyLatch();
}

}  // namespace

void InitMapper165(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 128, 8, info->hasBattery);
  Mmc3ChrWrap = Mapper165_ChrWrap;
  info->power = Mapper165_Power;
  PpuAddressHook = Mapper165_PpuAddress;
  StateRestoreHook = Mapper165_Restore;
  Mmc3Derived_AddOuterRegs(4);
  Mmc3Derived_AddChrRam(4096);
}
