// iNES 51: multicart with a 4-bit game register and a 2-bit mode register
// that lay out 8 KB banks over $6000-$FFFF (ROM at $6000 too) and choose the mirroring.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// R0: mode (bits 0-1); R1: game (bits 0-3). Both are masked here, so restored values
// cannot reach past what the registers hold.
void Apply() {
  uint32_t mode = InesMapperBytes[0] & 3u, game = InesMapperBytes[1] & 0x0Fu;
  InesMapperBytes[0] = uint8_t(mode);
  InesMapperBytes[1] = uint8_t(game);
  // Vertical in modes 0-2, horizontal in mode 3.
  SetInesMirroring(mode <= 2 ? MirrorVertical : MirrorHorizontal);
  for (uint32_t window = 0x6000; window < 0x10000; window += 0x2000) {
    uint32_t f = (window >> 13) & 7;
    uint32_t bank = (game << 2) | (f & 1);
    if ((window & 0x4000) && !(mode & 1)) bank |= 0x0C;
    if (window < 0x8000) bank |= 0x20;
    bank |= (mode == 2) ? 2u : (f & 2);
    SetInesPrgBank8k(window, int32_t(bank));
  }
}

void Write(uint32_t address, uint8_t value) {
  uint8_t& mode = InesMapperBytes[0];
  if (address & 0x8000) {
    InesMapperBytes[1] = value & 0x0F;
  } else {
    mode = uint8_t((mode & 2) | ((value >> 1) & 1));
  }
  if (address & 0x4000) mode = uint8_t((mode & 1) | ((value >> 3) & 2));
  Apply();
}

// The recorded banks cover $8000-$FFFF only; the $6000 window comes from the registers.
void Restore(int) { Apply(); }

}  // namespace

void InitMapper51() {
  MapReadRange(0x6000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x6000, 0xFFFF, Write);
  InesRestoreHook = Restore;
  InesMapperBytes[0] = 1;
  InesMapperBytes[1] = 0;
  Apply();
}
