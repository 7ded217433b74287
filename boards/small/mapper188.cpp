// iNES 188: one 16 KB PRG latch at $8000 (0 selects bank size / 16 + 7, bit 4 the lower
// eight banks, else the upper eight); $6000-$7FFF always reads 3.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/loaders/ines.h"
#include "core/states/state_var.h"

namespace {

uint8_t Mapper188Latch = 0;  // the last byte written to $8000-$FFFF

void Sync() {
  int32_t bank;
  if (Mapper188Latch == 0) {
    bank = InesPrgRomSize16k / 16 + 7;
  } else if (Mapper188Latch & 0x10) {
    bank = Mapper188Latch & 7;
  } else {
    bank = (Mapper188Latch & 0x0F) | 8;
  }
  SetPrgBank16k(0x8000, bank);
}

void Write(uint32_t, uint8_t value) {
  Mapper188Latch = value;
  Sync();
}

uint8_t ReadLow(uint32_t) { return 3; }

void Restore(int) { Sync(); }

void Power() {
  Mapper188Latch = 0;
  Sync();
  SetChrBank8k(0);
  SetPrgBank16k(0xC000, 7);
  MapReadRange(0x6000, 0x7FFF, ReadLow);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

}  // namespace

void InitMapper188(CartridgeInfo* info) {
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&Mapper188Latch, 1, 0, "LATCH");
}
