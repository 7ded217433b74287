// UNIF "NovelDiamond9999999in1": the low byte of the write address picks the game.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint8_t NovelLatch = 0;  // "L1"

void Sync() {
  SetPrgBank32k(0x8000, NovelLatch & 3);
  SetChrBank8k(NovelLatch & 7);
}

void Write(uint32_t address, uint8_t) {
  NovelLatch = uint8_t(address);
  Sync();
}

void Restore(int) { Sync(); }

// The latch itself survives a power cycle; only the banks go back to the menu.
void Power() {
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
  SetPrgBank32k(0x8000, 0);
  SetChrBank8k(0);
}

}  // namespace

void InitBoardNovelDiamond9999999in1(CartridgeInfo* info) {
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&NovelLatch, 1, 0, "L1");
}
