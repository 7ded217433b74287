// iNES 227: multicart latching the address over $6000-$FFFF; bit 7 write-protects the CHR RAM and, clear, fixes the upper half to the first or last bank of the game's 128 KB.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"

namespace {

void Apply(uint32_t a) {
  SetInesMirroringInverted(int((a >> 1) & 1));
  int32_t p = int32_t(((a >> 3) & 0x0F) | ((a >> 4) & 0x10));
  if (a & 1) {
    SetInesPrgBank32k(p);
  } else {
    int32_t half = (p << 1) | int32_t((a >> 2) & 1);
    SetInesPrgBank16k(0x8000, half);
    SetInesPrgBank16k(0xC000, half);
  }
  bool chrRam = InesChrRomSize8k == 0;  // a CHR ROM image never becomes writable
  if (a & 0x80) {
    if (chrRam) ChrPageIsRam = 0;
  } else {
    if (chrRam) ChrPageIsRam = 0xFF;
    SetInesPrgBank16k(0xC000, (a & 0x200) ? ((p << 1) | 7) : ((p << 1) & ~7));
  }
}

void Write(uint32_t address, uint8_t) {
  InesMapperBytes[0] = uint8_t(address);
  InesMapperBytes[1] = uint8_t(address >> 8);
  Apply(address & 0xFFFF);
}

void Restore(int) { Apply(InesMapperBytes[0] | (uint32_t(InesMapperBytes[1]) << 8)); }

void Reset() {
  InesMapperBytes[0] = InesMapperBytes[1] = 0;
  Apply(0);
}

}  // namespace

void InitMapper227() {
  Reset();
  InesResetHook = Reset;
  StateRestoreHook = Restore;
  MapWriteRange(0x6000, 0xFFFF, Write);
}
