// UNIF H2288: MMC3 with a scrambled command port, an NROM-like PRG mode at $5800-$5FFF and
// a protection read at $5000-$5FFF.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// E0 ($5800, even): bit 6 NROM mode, bit 1 32 KB, bits 0, 2, 3, 5 the bank. E1 ($5801, odd).
void H2288_PrgWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  if (!(e0 & 0x40)) {
    SetPrgBank8k(address, bank & 0x3F);
    return;
  }
  int k = (e0 & 5) | ((e0 & 8) >> 2) | ((e0 & 0x20) >> 2);
  if (e0 & 2) {
    SetPrgBank32k(0x8000, k >> 1);
  } else {
    SetPrgBank16k(0x8000, k);
    SetPrgBank16k(0xC000, k);
  }
}

void H2288_WriteOuter(uint32_t address, uint8_t value) {
  if (!(address & 0x800)) return;  // $5000-$57FF: nothing
  Mmc3ExtraRegs[address & 1] = value;
  Mmc3Core_SyncPrg(Mmc3Command);
}

// The protection answers in bit 0: low for even addresses with A8 set.
uint8_t H2288_ReadProtection(uint32_t address) {
  uint8_t bit = (!(address & 1) && (address & 0x100)) ? 0 : 1;
  return uint8_t((Cpu.dataBus & 0xFE) | bit);
}

void H2288_WriteCommand(uint32_t address, uint8_t value) {
  if (address & 1) {
    Mmc3Core_WriteControl(0x8001, value);
  } else {
    Mmc3Core_WriteControl(0x8000, uint8_t((value & 0xC0) | Mmc3ScrambleA[value & 7]));
  }
}

void H2288_Power() {
  Mmc3ExtraRegs[0] = Mmc3ExtraRegs[1] = 0;
  Mmc3Core_Power();
  MapWriteRange(0x5000, 0x5FFF, H2288_WriteOuter);
  MapReadRange(0x5000, 0x5FFF, H2288_ReadProtection);
  MapWriteRange(0x8000, 0x8FFF, H2288_WriteCommand);
}

}  // namespace

void InitBoardH2288(CartridgeInfo* info) {
  Mmc3Core_Init(info, 256, 256, 0, 0);
  Mmc3PrgWrap = H2288_PrgWrap;
  info->power = H2288_Power;
  Mmc3Derived_AddOuterRegs(2);
}
