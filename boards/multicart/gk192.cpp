// iNES 58 and UNIF "GK-192": address latch multicart. A soft reset maps the menu's 32 KB
// without touching the rest; the next write maps everything from the latch again.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint16_t GkLatch = 0;  // "ALATC"

void Sync() {
  uint32_t l = GkLatch;
  if (l & 0x40) {
    SetPrgBank16k(0x8000, int32_t(l & 7));
    SetPrgBank16k(0xC000, int32_t(l & 7));
  } else {
    SetPrgBank32k(0x8000, int32_t((l >> 1) & 3));
  }
  SetChrBank8k(int32_t((l >> 3) & 7));
  SetMirroring((l & 0x80) ? MirrorHorizontal : MirrorVertical);
}

void Write(uint32_t address, uint8_t) {
  GkLatch = uint16_t(address);
  Sync();
}

void Restore(int) { Sync(); }

// The latch keeps its value over a power cycle; only the menu's bank is mapped.
void Power() {
  SetPrgBank32k(0x8000, 0);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

void Reset() { SetPrgBank32k(0x8000, 0); }

}  // namespace

void InitBoardGK192(CartridgeInfo* info) {
  info->power = Power;
  info->reset = Reset;
  StateRestoreHook = Restore;
  AddExState(&GkLatch, 2, 1, "ALATC");
}
