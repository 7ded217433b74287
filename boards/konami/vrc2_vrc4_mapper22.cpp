// iNES 22: VRC2a, A0/A1 swapped onto lines 1/0, CHR banks in 2 KB steps of the register
// (the register's low bit is not wired), no IRQ.
#include "boards/board_inits.h"
#include "boards/konami/vrc2_vrc4.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xF003;
  switch (a & 0xF000) {
    case 0x8000:
      SetInesPrgBank8k(0x8000, value);
      return;  // no swap mode
    case 0xA000:
      Vrc24_WritePrg1(value);
      return;
    case 0x9000:
      Vrc24_WriteMirroring(value);
      return;
    case 0xB000:
    case 0xC000:
    case 0xD000:
    case 0xE000: {
      int reg = int(((a - 0xB000) >> 12) * 2 + (a & 1));
      Vrc24_WriteChr(reg, int((a >> 1) & 1), value, 1);
      return;
    }
    default:
      return;
  }
}

}  // namespace

void InitMapper22() {
  MapWriteRange(0x8000, 0xFFFF, Write);
  InesRestoreHook = Vrc24_Restore;
}
