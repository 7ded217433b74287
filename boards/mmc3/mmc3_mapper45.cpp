// iNES 45 and UNIF SuperHIK8in1: MMC3 multicart with four outer registers written in turn
// at $6000-$7FFF until E3 bit 6 locks them and opens the WRAM for writes.
#include <cstring>

#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0: CHR base low byte; E1: PRG base; E2: bits 0-2 CHR mask size, bit 3 mask on, bits 4-7
// CHR base high; E3: bits 0-5 PRG mask (inverted), bit 6 lock; E4: next register to write.

void Mapper45_PrgWrap(uint32_t address, uint8_t bank) {
  const uint8_t* e = Mmc3ExtraRegs;
  SetPrgBank8k(address, (bank & ~e[3] & 0x3F) | e[1]);
}

void Mapper45_ChrWrap(uint32_t address, uint8_t bank) {
  // Boards without CHR ROM keep the loader's RAM mapped linearly.
  if (ChrRamBuffer != nullptr) return;
  const uint8_t* e = Mmc3ExtraRegs;
  int low = (e[2] & 8) ? (bank & ((1 << ((e[2] & 7) + 1)) - 1)) : bank;
  SetChrBank1k(address, e[0] | ((e[2] >> 4) << 8) | low);
}

void Mapper45_WriteOuter(uint32_t address, uint8_t value) {
  uint8_t* e = Mmc3ExtraRegs;
  if (e[3] & 0x40) {
    Mmc3Core_WriteWram(address, value);
    return;
  }
  // E4 may come from a state file: only its two low bits pick the register.
  e[e[4] & 3] = value;
  e[4] = (e[4] + 1) & 3;
  Mmc3Core_SyncPrg(Mmc3Command);
  Mmc3Core_SyncChr(Mmc3Command);
}

void Mapper45_Reset() {
  std::memset(Mmc3ExtraRegs, 0, 5);
  Mmc3Core_Reset();
}

void Mapper45_Power() {
  // The outer registers start clear at power as well, so every power-on is the same.
  std::memset(Mmc3ExtraRegs, 0, 5);
  SetChrBank8k(0);
  Mmc3Core_Power();
  MapWriteRange(0x6000, 0x7FFF, Mapper45_WriteOuter);
}

}  // namespace

void InitBoardSuperHIK8in1(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  Mmc3PrgWrap = Mapper45_PrgWrap;
  Mmc3ChrWrap = Mapper45_ChrWrap;
  info->power = Mapper45_Power;
  info->reset = Mapper45_Reset;
  Mmc3Derived_AddOuterRegs(5);
}
