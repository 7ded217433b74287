// iNES 226: 76-in-1 style multicart with two value registers; R1 bit 1 write-protects the CHR RAM.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"

namespace {

// Only CHR RAM takes the write-protect; a CHR ROM image must never become writable.
void ApplyChrProtect() {
  if (InesChrRomSize8k != 0) return;
  ChrPageIsRam = (InesMapperBytes[1] & 2) ? 0 : 0xFF;
}

void Sync() {
  uint32_t r0 = InesMapperBytes[0], r1 = InesMapperBytes[1];
  int32_t bank = int32_t(((r0 >> 1) & 0x0F) | ((r0 >> 3) & 0x10) | ((r1 & 1) << 5));
  if (r0 & 0x20) {
    int32_t half = (bank << 1) | int32_t(r0 & 1);
    SetInesPrgBank16k(0x8000, half);
    SetInesPrgBank16k(0xC000, half);
  } else {
    SetInesPrgBank32k(bank);
  }
}

void Write(uint32_t address, uint8_t value) {
  InesMapperBytes[address & 1] = value;
  if ((address & 1) == 0) {
    SetInesMirroring((value >> 6) & 1);
  } else {
    ApplyChrProtect();
  }
  Sync();
}

void Restore(int) {
  Sync();
  SetInesMirroring((InesMapperBytes[0] >> 6) & 1);
  ApplyChrProtect();
}

void Reset() {
  InesMapperBytes[0] = InesMapperBytes[1] = 0;
  Sync();
  ApplyChrProtect();
  SetInesMirroring(0);
}

}  // namespace

void InitMapper226() {
  Reset();
  InesResetHook = Reset;
  StateRestoreHook = Restore;
  MapWriteRange(0x8000, 0xFFFF, Write);
}
