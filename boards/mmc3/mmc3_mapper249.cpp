// iNES 249: MMC3 whose bank lines are scrambled while bit 1 of its $5000 register is set.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// Moves bit k of value to bit to[k].
uint8_t MoveBits(uint8_t value, const uint8_t* to, int count) {
  uint8_t out = 0;
  for (int k = 0; k < count; k++)
    if (value & (1 << k)) out = uint8_t(out | (1 << to[k]));
  return out;
}

// Entry k is the target of bit k: bank 0x0C has bits 2 and 3 set, which move to bits 5 and 2,
// giving 0x24.
const uint8_t kChrLines[8] = {0, 1, 5, 2, 6, 7, 4, 3};
const uint8_t kPrgLines[5] = {0, 3, 4, 2, 1};

bool Scrambled() { return (Mmc3ExtraRegs[0] & 2) != 0; }  // E0 ($5000) bit 1

void Mapper249_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1k(address, Scrambled() ? MoveBits(bank, kChrLines, 8) : bank);
}

void Mapper249_PrgWrap(uint32_t address, uint8_t bank) {
  if (Scrambled()) {
    // Banks below 0x20 permute five bits and stay below 0x20, so 0x06 becomes 0x18; the others
    // drop 0x20 and use the CHR table, so 0x24 becomes 0x04, then 0x20.
    bank = bank < 0x20 ? MoveBits(bank, kPrgLines, 5) : MoveBits(uint8_t(bank - 0x20), kChrLines, 8);
  }
  SetPrgBank8k(address, bank);
}

void Mapper249_WriteMode(uint32_t, uint8_t value) {
  Mmc3ExtraRegs[0] = value;
  // Both wraps read the mode bit, so PRG and CHR are re-mapped together.
  Mmc3Core_SyncPrg(Mmc3Command);
  Mmc3Core_SyncChr(Mmc3Command);
}

void Mapper249_Power() {
  // Cleared before the core powers up, so a bank mapped during that call goes through unscrambled.
  Mmc3ExtraRegs[0] = 0;
  Mmc3Core_Power();
  MapWriteRange(0x5000, 0x5000, Mapper249_WriteMode);
}

}  // namespace

void InitMapper249(CartridgeInfo* info) {
  Mmc3Core_Init(info, 512, 256, 8, info->hasBattery);
  Mmc3PrgWrap = Mapper249_PrgWrap;
  Mmc3ChrWrap = Mapper249_ChrWrap;
  info->power = Mapper249_Power;
  Mmc3Derived_AddOuterRegs(1);
}
