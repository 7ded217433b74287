// UNIF FK23C: MMC3 multicart with outer registers at $5FF0-$5FFF, an 8 KB CHR mode, a
// 32 KB PRG mode and four extra bank registers behind MMC3 commands 8-11.
#include <cstring>

#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

// E0 ($5FF0): bit 2 32 KB PRG, bit 1 PRG block with bits 0-1 the mask, bit 6 8 KB CHR.
// E1 ($5FF1): PRG block. E2 ($5FF2): CHR block. E3 ($5FF3): bit 1 extra bank registers.
// E4-E7: the extra banks ($C000, $E000 PRG; $0400, $0C00 CHR).
uint8_t Fk23cChrLow = 0;  // "UNCHR" low two bits of the 8 KB CHR bank ($8000-$8003 in 8 KB mode)

void Fk23c_PrgWrap(uint32_t address, uint8_t bank) {
  const uint8_t* e = Mmc3ExtraRegs;
  if (e[0] & 4) {
    SetPrgBank32k(0x8000, e[1] >> 1);
  } else {
    int x = (e[0] & 2) ? ((bank & (0x3F >> (e[0] & 3))) | (e[1] << 1)) : bank;
    SetPrgBank8k(address, x);
  }
  if (e[3] & 2) {
    SetPrgBank8k(0xC000, e[4]);
    SetPrgBank8k(0xE000, e[5]);
  }
}

void Fk23c_ChrWrap(uint32_t address, uint8_t bank) {
  const uint8_t* e = Mmc3ExtraRegs;
  if (e[0] & 0x40) {
    SetChrBank8k((e[2] & 0xFC) | (Fk23cChrLow & 3));
    return;
  }
  int base = (e[2] & 0x7F) << 3;
  SetChrBank1k(address, bank | base);
  if (e[3] & 2) {
    SetChrBank1k(0x0400, e[6] | base);
    SetChrBank1k(0x0C00, e[7] | base);
  }
}

void Fk23c_Sync() {
  Mmc3Core_SyncPrg(Mmc3Command);
  Mmc3Core_SyncChr(Mmc3Command);
}

void Fk23c_WriteOuter(uint32_t address, uint8_t value) {
  Mmc3ExtraRegs[address & 3] = value;
  Fk23c_Sync();
}

void Fk23c_WriteCommand(uint32_t address, uint8_t value) {
  if (Mmc3ExtraRegs[0] & 0x40) {
    // 8 KB CHR mode: the port holds the low CHR bits; the MMC3 registers stay.
    Fk23cChrLow = value & 3;
    Mmc3Core_SyncChr(Mmc3Command);
  } else if ((address & 1) && (Mmc3ExtraRegs[3] & 2) && (Mmc3Command & 8)) {
    Mmc3ExtraRegs[4 + (Mmc3Command & 3)] = value;
    Fk23c_Sync();
  } else {
    Mmc3Core_WriteControl(address, value);
  }
}

void Fk23c_ClearOuter() {
  std::memset(Mmc3ExtraRegs, 0, 4);
  std::memset(Mmc3ExtraRegs + 4, 0xFF, 4);
}

void Fk23c_Reset() {
  Fk23c_ClearOuter();
  Mmc3Core_Reset();
}

void Fk23c_Power() {
  Fk23c_ClearOuter();
  Fk23cChrLow = 0;
  Mmc3Core_Power();
  MapWriteRange(0x5FF0, 0x5FFF, Fk23c_WriteOuter);
  MapWriteRange(0x8000, 0x8003, Fk23c_WriteCommand);
}

}  // namespace

void InitBoardFK23C(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, 0);
  Mmc3PrgWrap = Fk23c_PrgWrap;
  Mmc3ChrWrap = Fk23c_ChrWrap;
  info->power = Fk23c_Power;
  info->reset = Fk23c_Reset;
  Mmc3Derived_AddOuterRegs(8);
  Fk23cChrLow = 0;
  AddExState(&Fk23cChrLow, 1, 0, "UNCHR");
}
