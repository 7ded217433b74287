// iNES 207: iNES 80's registers, with bit 7 of each CHR bank register choosing the name-table
// bank while the picture unit fetches from that pattern page (the board wires CIRAM A10 to it).
#include "boards/board_inits.h"
#include "core/board_hooks.h"
#include "core/board_table.h"
#include "core/cartridge.h"
#include "core/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

int LastPage = 0;     // pattern page of the last fetch
int AppliedBit = -1;  // name-table bank now shown, -1 before the first

int PageBit(int page) {
  const uint8_t* r = InesMapperBytes;
  uint8_t reg = page < 2 ? r[8] : (page < 4 ? r[9] : r[10 + (page - 4)]);
  return (reg >> 7) & 1;
}

void Sync() {
  AppliedBit = PageBit(LastPage & 7);
  SetInesSingleScreen(AppliedBit);
}

void PpuAddress(uint32_t address) {
  if (address >= 0x2000) return;
  LastPage = int(address >> 10);
  int bit = PageBit(LastPage);
  if (bit != AppliedBit) {
    AppliedBit = bit;
    SetInesSingleScreen(bit);
  }
}

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  switch (a) {
    case 0x7EF0:
    case 0x7EF1:
      InesMapperBytes[8 + (a & 1)] = value;
      SetInesChrBank2k((a & 1) * 0x800, (value >> 1) & 0x3F);
      Sync();
      break;
    case 0x7EF2:
    case 0x7EF3:
    case 0x7EF4:
    case 0x7EF5:
      InesMapperBytes[10 + (a - 0x7EF2)] = value;
      SetInesChrBank1k(0x1000 + (a - 0x7EF2) * 0x400, value);
      Sync();
      break;
    case 0x7EF6:
      InesMapperBytes[0] = value;
      Sync();
      break;
    case 0x7EFA:
    case 0x7EFB:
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

void Restore(int) { Sync(); }

}  // namespace

void InitMapper207() {
  LastPage = 0;
  AppliedBit = -1;
  InesRestoreHook = Restore;
  PpuAddressHook = PpuAddress;
  MapWriteRange(0x4020, 0x7FFF, Write);
}
