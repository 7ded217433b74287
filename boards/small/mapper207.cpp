// iNES 207: iNES 80's registers, with bit 7 of each CHR bank register choosing the name-table
// bank while the picture unit fetches from that pattern page (the board wires CIRAM A10 to it).
#include "boards/board_inits.h"
#include "boards/small/register_file_7ef0.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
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

void Write(uint32_t address, uint8_t value) { RegisterFile7ef0Write(address, value, Sync); }

void Restore(int) { Sync(); }

}  // namespace

void InitMapper207() {
  LastPage = 0;
  AppliedBit = -1;
  InesRestoreHook = Restore;
  PpuAddressHook = PpuAddress;
  MapWriteRange(0x4020, 0x7FFF, Write);
}
