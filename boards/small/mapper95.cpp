// iNES 95: command/data bank registers whose CHR values also pick the one-screen page; the
// page follows the CHR bank of the pattern page the picture unit fetched last.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

#include <cstring>

namespace {

uint8_t Regs[8] = {};            // $8001 R0-R1 CHR 2 KB, R2-R5 CHR 1 KB, R6-R7 PRG 8 KB
uint8_t Command = 0;             // $8000 register index (bits 0-2 used)
uint8_t Mapper95LastPage = 0;    // pattern page (0-7) of the last CHR fetch
uint8_t Mapper95Screens[8] = {};  // one-screen page of each pattern page, from the CHR values
int Mapper95LastScreen = -1;     // page last set by the fetch hook

void UpdateScreens() {
  Mapper95Screens[0] = Mapper95Screens[1] = (Regs[0] >> 4) & 1;
  Mapper95Screens[2] = Mapper95Screens[3] = (Regs[1] >> 4) & 1;
  for (int i = 0; i < 4; i++) Mapper95Screens[4 + i] = (Regs[2 + i] >> 5) & 1;
  // A restored page number must stay inside the table.
  Mapper95LastPage &= 7;
  Mapper95LastScreen = Mapper95Screens[Mapper95LastPage];
  SetInesSingleScreen(Mapper95LastScreen);
}

void Sync() {
  SetChrBank2k(0x0000, Regs[0] & 0x1F);
  SetChrBank2k(0x0800, Regs[1] & 0x1F);
  for (uint32_t i = 0; i < 4; i++) SetChrBank1k(0x1000 + 0x400 * i, Regs[2 + i] & 0x1F);
  SetPrgBank8k(0x8000, Regs[6] & 0x1F);
  SetPrgBank8k(0xA000, Regs[7] & 0x1F);
  UpdateScreens();
}

void Write(uint32_t address, uint8_t value) {
  switch (address & 0xF001) {
    case 0x8000:
      Command = value;
      break;
    case 0x8001: {
      uint8_t index = Command & 7;
      Regs[index] = (index < 2) ? uint8_t((value & 0x3F) >> 1) : uint8_t(value & 0x3F);
      Sync();
      break;
    }
    default:
      break;
  }
}

void FetchHook(uint32_t address) {
  if (address > 0x1FFF) return;
  Mapper95LastPage = uint8_t((address >> 10) & 7);
  int screen = Mapper95Screens[Mapper95LastPage];
  if (screen != Mapper95LastScreen) {
    SetInesSingleScreen(screen);
    Mapper95LastScreen = screen;
  }
}

void Restore(int) { Sync(); }

void Power() {
  std::memset(Regs, 0x3F, sizeof Regs);
  Regs[0] = Regs[1] = 0x1F;
  Sync();
  SetPrgBank8k(0xC000, 0x3E);
  SetPrgBank8k(0xE000, 0x3F);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

}  // namespace

void InitMapper95(CartridgeInfo* info) {
  Command = 0;
  Mapper95LastPage = 0;
  info->power = Power;
  StateRestoreHook = Restore;
  PpuAddressHook = FetchHook;
  AddExState(Regs, 8, 0, "DREG");
  AddExState(&Command, 1, 0, "CMD");
  AddExState(&Mapper95LastPage, 1, 0, "LAST");
}
