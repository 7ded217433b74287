// iNES 9 and 10: CHR latches that the picture unit sets itself when it fetches tile 0xFD or 0xFE, each 4 KB half choosing between two registers (R0-R3); latches in R8/R9.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

void MapLeft() { SetInesChrBank4k(0x0000, InesMapperBytes[InesMapperBytes[8] == 0xFD ? 0 : 1]); }
void MapRight() { SetInesChrBank4k(0x1000, InesMapperBytes[InesMapperBytes[9] == 0xFD ? 2 : 3]); }

bool PrgIs16k = false;

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xF000) {
    case 0xA000:
      if (PrgIs16k) {
        SetInesPrgBank16k(0x8000, value);
      } else {
        SetInesPrgBank8k(0x8000, value);
      }
      break;
    case 0xB000:
      InesMapperBytes[0] = value;
      if (InesMapperBytes[8] == 0xFD) MapLeft();
      break;
    case 0xC000:
      InesMapperBytes[1] = value;
      if (InesMapperBytes[8] == 0xFE) MapLeft();
      break;
    case 0xD000:
      InesMapperBytes[2] = value;
      if (InesMapperBytes[9] == 0xFD) MapRight();
      break;
    case 0xE000:
      InesMapperBytes[3] = value;
      if (InesMapperBytes[9] == 0xFE) MapRight();
      break;
    case 0xF000:
      SetInesMirroringInverted(value & 1);
      break;
    default:
      break;
  }
}

void PpuAddress(uint32_t address) {
  if (address >= 0x2000 || (address & 0x0F00) != 0x0F00) return;
  uint32_t tile = (address >> 4) & 0x0F;
  if (tile != 0x0D && tile != 0x0E) return;
  uint8_t latch = uint8_t(0xF0 | tile);
  if (address & 0x1000) {
    InesMapperBytes[9] = latch;
    MapRight();
  } else {
    InesMapperBytes[8] = latch;
    MapLeft();
  }
}

void Start(bool is16k) {
  PrgIs16k = is16k;
  InesMapperBytes[8] = InesMapperBytes[9] = 0xFE;
  PpuAddressHook = PpuAddress;
  MapWriteRange(0x8000, 0xFFFF, Write);
}

}  // namespace

void InitMapper9() {
  SetInesPrgBank8k(0xA000, -3);
  SetInesPrgBank8k(0x8000, 0);
  Start(false);
}

void InitMapper10() { Start(true); }
