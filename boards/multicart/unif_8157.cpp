// UNIF "8157": multicart latching the write address; outer bank picks one of four PRG chips,
// and a switch that each soft reset flips hides the ROM of some games behind 0xFF.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint16_t Mapper8157Latch = 0;  // "CMDREG"
uint8_t Mapper8157Dip = 0;     // not saved: the switch keeps its position over a load

void Sync() {
  uint32_t l = Mapper8157Latch;
  int chip = int((l >> 5) & 3);
  SetPrgBank16kFromChip(chip, 0x8000, int32_t((l >> 2) & 7));
  SetPrgBank16kFromChip(chip, 0xC000, (l & 0x200) ? -1 : 0);
  SetMirroring(int(((l >> 1) & 1) ^ 1));
}

void Write(uint32_t address, uint8_t) {
  Mapper8157Latch = uint16_t(address);
  Sync();
}

uint8_t Read(uint32_t address) {
  if (Mapper8157Dip && (Mapper8157Latch & 0x100)) return 0xFF;
  return ReadCpuPage(address);
}

void Restore(int) { Sync(); }

void Power() {
  SetChrBank8k(0);
  MapReadRange(0x8000, 0xFFFF, Read);
  MapWriteRange(0x8000, 0xFFFF, Write);
  Mapper8157Latch = 0x200;
  Mapper8157Dip = 1;
  Sync();
}

void Reset() {
  Mapper8157Latch = 0;
  Mapper8157Dip ^= 1;
  Sync();
}

}  // namespace

void InitBoard8157(CartridgeInfo* info) {
  info->power = Power;
  info->reset = Reset;
  StateRestoreHook = Restore;
  AddExState(&Mapper8157Latch, 2, 1, "CMDREG");
}
