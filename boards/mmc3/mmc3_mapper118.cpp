// iNES 118 and UNIF TLSROM / TKSROM: MMC3 whose name tables follow bit 7 of the CHR bank
// mapped at the 1 KB page with the same address bits 10-12 as the fetch.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/states/state_var.h"

namespace {

uint8_t Mapper118Page = 0;         // "PPUC" 1 KB CHR page (0-7) of the last PPU address
uint8_t Mapper118Screens[8] = {};  // bit 7 of the CHR bank last mapped at each page

void Mapper118_ChrWrap(uint32_t address, uint8_t bank) {
  uint32_t page = (address >> 10) & 7;
  Mapper118Screens[page] = bank >> 7;
  SetChrBank1k(address, bank & 0x7F);
  // The page the picture unit is on changes its name table at once.
  if (page == (Mapper118Page & 7u)) SetMirroring(MirrorSingleLow + (bank >> 7));
}

void Mapper118_PpuAddress(uint32_t address) {
  Mapper118Page = uint8_t((address & 0x1FFF) >> 10);
  SetMirroring(MirrorSingleLow + Mapper118Screens[Mapper118Page]);
}

void Init(CartridgeInfo* info, int battery) {
  Mmc3Core_Init(info, 512, 256, 8, battery);
  Mmc3MirrorWrap = Mmc3Core_StoreMirrorWrap;
  Mmc3ChrWrap = Mapper118_ChrWrap;
  PpuAddressHook = Mapper118_PpuAddress;
  Mapper118Page = 0;
  AddExState(&Mapper118Page, 1, 0, "PPUC");
}

}  // namespace

void InitMapper118(CartridgeInfo* info) { Init(info, info->hasBattery); }
void InitBoardTLSROM(CartridgeInfo* info) { Init(info, 0); }
void InitBoardTKSROM(CartridgeInfo* info) { Init(info, info->hasBattery); }
