// iNES 57: multicart with a PRG and a CHR register and a menu switch at $6000 that each soft
// reset steps through 0-3.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint8_t Mapper57Prg = 0;  // "PRG"
uint8_t Mapper57Chr = 0;  // "CHR"
uint8_t Mapper57Dip = 0;  // the switch lives outside the state, like the real one

void Sync() {
  uint32_t p = Mapper57Prg;
  if (p & 0x80) {
    SetPrgBank32k(0x8000, int32_t(p >> 6));
  } else {
    SetPrgBank16k(0x8000, int32_t((p >> 5) & 3));
    SetPrgBank16k(0xC000, int32_t((p >> 5) & 3));
  }
  SetMirroring(int((p >> 3) & 1));
  SetChrBank8k(int32_t((Mapper57Chr & 3) | (p & 7) | ((p & 0x10) >> 1)));
}

void Write(uint32_t address, uint8_t value) {
  if ((address & 0x8800) == 0x8800) {
    Mapper57Prg = value;
  } else {
    Mapper57Chr = value;
  }
  Sync();
}

uint8_t ReadDip(uint32_t address) {
  if ((address & 0xFFFF) == 0x6000) return Mapper57Dip;
  return ReadOpenBus(address);
}

void Restore(int) { Sync(); }

void Power() {
  Mapper57Prg = Mapper57Chr = Mapper57Dip = 0;
  MapReadRange(0x6000, 0x6000, ReadDip);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
  Sync();
}

void Reset() { Mapper57Dip = uint8_t((Mapper57Dip + 1) & 3); }

}  // namespace

void InitMapper57(CartridgeInfo* info) {
  info->power = Power;
  info->reset = Reset;
  StateRestoreHook = Restore;
  AddExState(&Mapper57Prg, 1, 0, "PRG");
  AddExState(&Mapper57Chr, 1, 0, "CHR");
}
