// iNES 96 (Oeka Kids): 32 KB of CHR RAM in 4 KB banks; the lower bank follows the name-table
// row the picture unit fetches from, which the drawing tablet games use to give every
// quarter of the screen its own tiles.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/states/state_var.h"

namespace {

constexpr int kChrRamChip = 16;
constexpr uint32_t kExtraRamOffset = 0x2000;  // the 32 KB "MEXR" block of GameMemBlock

uint8_t Mapper96Latch = 0;  // "LATC" the last byte written
uint8_t Mapper96Lava = 0;   // "LAVA" name-table row bits of the last fetch, 0-3

void SyncLow() { SetChrBank4kFromChip(kChrRamChip, 0x0000, int32_t((Mapper96Latch & 4) | (Mapper96Lava & 3))); }

void Sync() {
  SetPrgBank32k(0x8000, Mapper96Latch & 3);
  SyncLow();
  SetChrBank4kFromChip(kChrRamChip, 0x1000, int32_t((Mapper96Latch & 4) | 3));
}

void Write(uint32_t, uint8_t value) {
  Mapper96Latch = value;
  Sync();
}

void PpuAddress(uint32_t address) {
  if ((address & 0x3000) != 0x2000) return;
  uint8_t lava = uint8_t((address >> 8) & 3);
  if (lava == Mapper96Lava) return;
  Mapper96Lava = lava;
  SyncLow();
}

void Restore(int) { Sync(); }

}  // namespace

void InitMapper96() {
  RegisterChrChip(kChrRamChip, GameMemBlock + kExtraRamOffset, 32768, 1);
  Mapper96Latch = Mapper96Lava = 0;
  Sync();
  SetMirroring(MirrorSingleLow);
  StateRestoreHook = Restore;
  PpuAddressHook = PpuAddress;
  AddExState(&Mapper96Latch, 1, 0, "LATC");
  AddExState(&Mapper96Lava, 1, 0, "LAVA");
  MapWriteRange(0x8000, 0xFFFF, Write);
}
