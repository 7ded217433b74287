// iNES 59: multicart latching the address; address bit 8 pulls the ROM's data lines low, which menus use to find where the games end.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

int Mapper59Latch = 0;  // outside the state: a load keeps the current value and read lock

uint8_t Read(uint32_t address) {
  if (Mapper59Latch & 0x100) return 0;
  return ReadCpuPage(address);
}

void Write(uint32_t address, uint8_t) {
  Mapper59Latch = int(address & 0xFFFF);
  SetInesPrgBank32k(int32_t((address >> 4) & 7));
  SetInesChrBank8k(int32_t(address & 7));
  SetInesMirroring(int((address >> 3) & 1));
}

}  // namespace

void InitMapper59() {
  Mapper59Latch = 0;  // a power cycle lifts the read lock
  SetInesPrgBank32k(0);
  MapReadRange(0x8000, 0xFFFF, Read);
  MapWriteRange(0x8000, 0xFFFF, Write);
}
