// UNIF "Supervision16in1": an outer register at $6000-$7FFF (locked once a game is chosen)
// and an inner one at $8000-$FFFF; the menu runs from a separate 32 KB chip.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint8_t SupervisionOuter = 0;  // "L1"
uint8_t SupervisionInner = 0;  // "L2"

void Sync() {
  uint32_t l1 = SupervisionOuter, l2 = SupervisionInner;
  int chip = int((l1 >> 2) & 3);
  int32_t base = int32_t((l1 & 3) << 3);
  SetPrgBank8kFromChip(chip, 0x6000, int32_t(((l1 & 3) << 4) | 15));
  if (l1 & 0x10) {
    SetPrgBank16kFromChip(chip, 0x8000, base | int32_t(l2 & 7));
    SetPrgBank16kFromChip(chip, 0xC000, base | 7);
  } else {
    SetPrgBank32kFromChip(4, 0x8000, 0);
  }
  SetMirroring((l1 & 0x20) ? MirrorHorizontal : MirrorVertical);
}

void WriteOuter(uint32_t, uint8_t value) {
  if (SupervisionOuter & 0x10) return;
  SupervisionOuter = value;
  Sync();
}

void WriteInner(uint32_t, uint8_t value) {
  SupervisionInner = value;
  Sync();
}

void Restore(int) { Sync(); }

void Power() {
  MapReadRange(0x6000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x6000, 0x7FFF, WriteOuter);
  MapWriteRange(0x8000, 0xFFFF, WriteInner);
  SupervisionOuter = SupervisionInner = 0;
  SetPrgBank32kFromChip(4, 0x8000, 0);
  SetChrBank8k(0);
}

}  // namespace

void InitBoardSupervision16in1(CartridgeInfo* info) {
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&SupervisionOuter, 1, 0, "L1");
  AddExState(&SupervisionInner, 1, 0, "L2");
}
