// iNES 235: multicart whose register is the address of the last write.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

// The address of the last write is the only register. Sync derives mirroring and PRG from it, so
// writes, power-on and state restore all end there; CHR is mapped once, at power-on.
uint16_t Mapper235Latch = 0;  // "CMDREG"

void Sync() {
  uint32_t l = Mapper235Latch;
  if (l & 0x400) {
    SetMirroring(MirrorSingleLow);
  } else {
    SetMirroring((l & 0x2000) ? MirrorHorizontal : MirrorVertical);
  }
  if (l & 0x800) {
    // Address 0x9903 gives 6 | 0x20 | 1 = 39: bit 12 picks the 16 KB half.
    int32_t bank = int32_t(((l & 0x1F) << 1) | ((l >> 3) & 0x60) | ((l >> 12) & 1));
    SetPrgBank16k(0x8000, bank);
    SetPrgBank16k(0xC000, bank);
  } else {
    SetPrgBank32k(0x8000, int32_t((l & 0x1F) | ((l & 0x300) >> 4)));
  }
}

void Write(uint32_t address, uint8_t) {
  Mapper235Latch = uint16_t(address);
  Sync();
}

void Restore(int) { Sync(); }

void Power() {
  SetChrBank8k(0);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
  // Cleared before Sync, so power-on maps 32 KB bank 0 with vertical mirroring.
  Mapper235Latch = 0;
  Sync();
}

}  // namespace

void InitMapper235(CartridgeInfo* info) {
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&Mapper235Latch, 2, 1, "CMDREG");
}
