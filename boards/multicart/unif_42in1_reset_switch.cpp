// UNIF "42in1ResetSwitch": a value latch over two PRG chips; each soft reset switches the
// chip, so the cartridge holds two menus.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint8_t Mapper42in1Latch = 0;   // "LATCHE"
uint8_t Mapper42in1Switch = 0;  // "HRDSW" 0 or 1

void Sync() {
  uint32_t l = Mapper42in1Latch;
  int chip = Mapper42in1Switch & 1;  // a restored value picks one of the two chips only
  if (l & 0x20) {
    SetPrgBank16kFromChip(chip, 0x8000, int32_t(l & 0x1F));
    SetPrgBank16kFromChip(chip, 0xC000, int32_t(l & 0x1F));
  } else {
    SetPrgBank32kFromChip(chip, 0x8000, int32_t((l >> 1) & 0x0F));
  }
  switch (l >> 6) {
    case 0:
      SetNametableBanks(0, 0, 0, 1);
      break;
    case 1:
      SetMirroring(MirrorVertical);
      break;
    case 2:
      SetMirroring(MirrorHorizontal);
      break;
    default:
      SetMirroring(MirrorSingleHigh);
      break;
  }
}

void Write(uint32_t, uint8_t value) {
  Mapper42in1Latch = value;
  Sync();
}

void Restore(int) { Sync(); }

void Power() {
  Mapper42in1Latch = 0;
  Mapper42in1Switch = 0;
  SetChrBank8k(0);
  Sync();
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

void Reset() {
  Mapper42in1Switch ^= 1;
  Sync();
}

}  // namespace

void InitBoard42in1ResetSwitch(CartridgeInfo* info) {
  info->power = Power;
  info->reset = Reset;
  StateRestoreHook = Restore;
  AddExState(&Mapper42in1Latch, 1, 0, "LATCHE");
  AddExState(&Mapper42in1Switch, 1, 0, "HRDSW");
}
