// UNIF CC-21: the write address latches an 8 KB CHR bank (bit 0) and the one-screen page
// (bit 1); PRG is fixed.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint16_t Cc21Latch = 0;  // address of the last write to $8000-$FFFF

void Sync() {
  SetChrBank8k(Cc21Latch & 1);
  SetMirroring((Cc21Latch & 2) ? MirrorSingleHigh : MirrorSingleLow);
}

void Write(uint32_t address, uint8_t) {
  Cc21Latch = uint16_t(address);
  Sync();
}

void Restore(int) { Sync(); }

void Power() {
  SetPrgBank32k(0x8000, 0);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

}  // namespace

void InitBoardCC21(CartridgeInfo* info) {
  Cc21Latch = 0;
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&Cc21Latch, 2, 1, "ALATC");
}
