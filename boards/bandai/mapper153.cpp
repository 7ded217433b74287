// iNES 153 (Bandai with a 512 KB PRG): iNES 16's IRQ and mirroring; the CHR registers
// become bank bytes whose bit 0 selects the 256 KB half of the PRG.
#include "boards/bandai/mapper16.h"
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// InesMapperBytes: [0] bit 0 the 256 KB half ($x0-$x7 write R0-R7), [8] the 16 KB bank ($x8).
void SyncPrg() {
  const uint8_t* r = InesMapperBytes;
  int32_t half = (r[0] & 1) << 4;
  SetInesPrgBank16k(0x8000, (r[8] & 0x0F) | half);
  SetInesPrgBank16k(0xC000, half | 0x0F);
}

void Write(uint32_t address, uint8_t value) {
  if ((address & 8) == 0) {
    InesMapperBytes[address & 7] = value;
    SyncPrg();
  } else if ((address & 0x0F) == 8) {
    InesMapperBytes[8] = value;
    SyncPrg();
  } else {
    Mapper16Write(address, value);
  }
}

void Restore(int) { Mapper16RestoreCounter(); }

}  // namespace

void InitMapper153() {
  MapWriteRange(0x8000, 0xFFFF, Write);
  CpuCycleHook = Mapper16IrqClock;
  InesRestoreHook = Restore;
}
