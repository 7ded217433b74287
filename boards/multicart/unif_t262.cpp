// UNIF "T-262": the first write to an address other than $8000 latches that address as the
// outer bank; every later write only sets the inner 16 KB bank, until a soft reset.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint16_t T262Address = 0;  // "ADDRREG"
uint8_t T262Data = 0;      // "DATAREG"
uint8_t T262Busy = 0;      // "BUSY"

void Sync() {
  uint32_t a = T262Address, outer = (a & 0x100) >> 3;
  SetPrgBank16k(0x8000, int32_t((T262Data & 7) | ((a >> 2) & 0x18) | outer));
  SetPrgBank16k(0xC000, int32_t(((a & 0x60) >> 2) | outer | 7));
  SetMirroring((a & 2) ? MirrorHorizontal : MirrorVertical);
}

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  if (T262Busy == 0 && a != 0x8000) {
    T262Address = uint16_t(a);
    T262Busy = 1;
  } else {
    T262Data = value;
  }
  Sync();
}

void Restore(int) { Sync(); }

void Reset() {
  T262Address = 0;
  T262Data = T262Busy = 0;
  Sync();
}

void Power() {
  SetChrBank8k(0);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
  Reset();
}

}  // namespace

void InitBoardT262(CartridgeInfo* info) {
  info->power = Power;
  info->reset = Reset;
  StateRestoreHook = Restore;
  AddExState(&T262Address, 2, 1, "ADDRREG");
  AddExState(&T262Data, 1, 0, "DATAREG");
  AddExState(&T262Busy, 1, 0, "BUSY");
}
