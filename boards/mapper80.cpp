// iNES 80: registers at $7EF0-$7EFF: two 2 KB and four 1 KB CHR banks, three 8 KB PRG banks, mirroring.
#include "boards/board_inits.h"
#include "core/board_hooks.h"
#include "core/board_table.h"
#include "core/cartridge.h"
#include "core/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// Only bit 0 of the stored byte counts, so any restored value gives a mode of 0 or 1.
void Sync() { SetInesMirroring(InesMapperBytes[0] & 1); }

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  switch (a) {
    case 0x7EF0:
    case 0x7EF1:
      InesMapperBytes[8 + (a & 1)] = value;
      // Bits 0 and 7 are dropped: 0x86 written to 0x7EF1 maps 2 KB bank 3 at 0x0800.
      SetInesChrBank2k((a & 1) * 0x800, (value >> 1) & 0x3F);
      Sync();
      break;
    case 0x7EF2:
    case 0x7EF3:
    case 0x7EF4:
    case 0x7EF5:
      InesMapperBytes[10 + (a - 0x7EF2)] = value;
      // The address picks the slot: 0x7EF4 maps its 1 KB bank at 0x1800.
      SetInesChrBank1k(0x1000 + (a - 0x7EF2) * 0x400, value);
      Sync();
      break;
    case 0x7EF6:
      InesMapperBytes[0] = value;
      Sync();
      break;
    case 0x7EFA:
    case 0x7EFB:
      // Both addresses of a pair act alike, and the PRG bank is not kept in InesMapperBytes.
      SetInesPrgBank8k(0x8000, value);
      break;
    case 0x7EFC:
    case 0x7EFD:
      SetInesPrgBank8k(0xA000, value);
      break;
    case 0x7EFE:
    case 0x7EFF:
      SetInesPrgBank8k(0xC000, value);
      break;
    default:
      break;
  }
}

// Reapplies the mirroring alone, from InesMapperBytes[0]; no bank is mapped here.
void Restore(int) { Sync(); }

}  // namespace

void InitMapper80() {
  InesRestoreHook = Restore;
  MapWriteRange(0x4020, 0x7FFF, Write);
}
