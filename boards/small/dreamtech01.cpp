// UNIF DREAMTECH01: a 16 KB PRG bank at $8000 from a register at exactly $5020; bank 8 is
// fixed at $C000.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint8_t DreamtechLatch = 0;  // $5020 bits 0-2

void Sync() {
  SetPrgBank16k(0x8000, DreamtechLatch);
  SetPrgBank16k(0xC000, 8);
}

void Write(uint32_t, uint8_t value) {
  DreamtechLatch = value & 7;
  Sync();
}

void Restore(int) { Sync(); }

void Power() {
  DreamtechLatch = 0;
  Sync();
  SetChrBank8k(0);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x5020, 0x5020, Write);
}

}  // namespace

void InitBoardDREAMTECH01(CartridgeInfo* info) {
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&DreamtechLatch, 1, 0, "LATCH");
}
