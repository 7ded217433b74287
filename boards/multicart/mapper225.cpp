// iNES 225: 64-game multicart latching the address, with four 4-bit scratch registers at $5800 the menu keeps its cursor in.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

uint8_t ReadScratch(uint32_t address) { return uint8_t(InesMapperBytes[address & 3] & 0x0F); }

void WriteScratch(uint32_t address, uint8_t value) { InesMapperBytes[address & 3] = value & 0x0F; }

void Write(uint32_t address, uint8_t) {
  SetInesMirroringInverted(int((address >> 13) & 1));
  uint32_t high = (address >> 14) & 1;
  SetInesChrBank8k(int32_t((address & 0x3F) | (high << 6)));
  int32_t bank = int32_t((high << 5) | ((address >> 7) & 0x1F));
  if (address & 0x1000) {
    int32_t half = (bank << 1) | int32_t((address >> 6) & 1);
    SetInesPrgBank16k(0x8000, half);
    SetInesPrgBank16k(0xC000, half);
  } else {
    SetInesPrgBank32k(bank);
  }
}

}  // namespace

void InitMapper225() {
  MapReadRange(0x5800, 0x5FFF, ReadScratch);
  MapWriteRange(0x5800, 0x5FFF, WriteScratch);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

// iNES 255: the same board; its scratch registers start at 15 and take writes up to $5FF0.
void InitMapper255() {
  InesMapperBytes[0] = InesMapperBytes[1] = 15;
  SetInesPrgBank32k(0);
  SetInesChrBank8k(0);
  MapReadRange(0x5800, 0x5FFF, ReadScratch);
  MapWriteRange(0x5800, 0x5FF0, WriteScratch);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
