// iNES 158 (Tengen 800037): iNES 64's registers with one-screen mirroring chosen by bit 7 of
// the CHR bank of the pattern page the picture unit fetched last; $A000 does not mirror.
#include "boards/board_inits.h"
#include "boards/tengen/mapper64_core.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/states/state_var.h"

namespace {

uint8_t NametableBits[8];  // bit 7 of each 1 KB page's CHR bank (recomputed by the sync)
uint8_t LastPage = 0;      // "RLPG" pattern page of the last fetch, 0-7
int AppliedBit = -1;       // one-screen bank now shown, -1 when unknown

void ApplyBit(int bit) {
  if (bit == AppliedBit) return;
  AppliedBit = bit;
  SetMirroring(MirrorSingleLow + bit);
}

void ChrSwitch(uint32_t address, int32_t bank) {
  uint32_t page = (address >> 10) & 7;
  NametableBits[page] = uint8_t((bank >> 7) & 1);
  SetChrBank1k(address, bank);
  if (page == LastPage) ApplyBit(NametableBits[page]);
}

// Name-table fetches count too: their address bits 10-11 name a page below 4.
void PpuAddress(uint32_t address) {
  LastPage = uint8_t((address & 0x1FFF) >> 10);
  ApplyBit(NametableBits[LastPage]);
}

void Restore(int) {
  ClampMapper64();
  LastPage &= 7;
  AppliedBit = -1;
  SyncMapper64();
  ApplyBit(NametableBits[LastPage]);
}

}  // namespace

void InitMapper158() {
  LastPage = 0;
  AppliedBit = -1;
  StartMapper64Core(ChrSwitch, nullptr, Restore);
  AddExState(&LastPage, 1, 0, "RLPG");
  PpuAddressHook = PpuAddress;
  SyncMapper64();
}
