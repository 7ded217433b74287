// iNES 105: an MMC1 timer board. CHR register 0 chooses between a 32 KB bank of the first
// 128 KB and MMC1 banking in the second 128 KB, and holds a CPU-cycle timer in reset; the
// timer raises an IRQ after a time set by switches on the board.
#include "boards/board_inits.h"
#include "boards/mmc1/mmc1_core.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "cpu/cpu.h"

uint8_t Mapper105Reg = 0;       // last value the CHR sync handed over (CHR register 0)
uint32_t Mapper105Counter = 0;  // CPU cycles since the timer left reset

namespace {

// The board's time switches are fixed at this setting; from 0 the IRQ comes after
// 570,425,344 cycles (about 319 seconds on NTSC).
constexpr uint32_t kTimerSwitches = 0x1C000000;
constexpr uint32_t kTimerLimit = 0x3DFFFFFF;

void Mapper105_PrgHook(uint32_t address, uint8_t bank) {
  if (Mapper105Reg & 8) {
    SetPrgBank16k(address, (bank & 7) | 8);
  } else {
    SetPrgBank32k(0x8000, (Mapper105Reg >> 1) & 3);
  }
}

// No CHR is mapped: the board has 8 KB of CHR RAM at the bank power mapped.
void Mapper105_ChrHook(uint32_t /*address*/, uint8_t value) {
  if (value & 0x10) {
    Mapper105Counter = 0;
    ClearIrq(IrqBoard);
  }
  Mapper105Reg = value;
  if (value & 8) {
    Mmc1Core_SyncPrg();
  } else {
    SetPrgBank32k(0x8000, (value >> 1) & 3);
  }
}

void Mapper105_CpuCycleHook(int cycles) {
  if (Mapper105Reg & 0x10) return;
  Mapper105Counter += uint32_t(cycles);
  if ((Mapper105Counter | kTimerSwitches) > kTimerLimit) {
    Mapper105Counter = 0;
    RaiseIrq(IrqBoard);
  }
}

void Mapper105_Power() {
  Mmc1Core_Power();
  SetChrBank8kFromChip(0, 0, 0);
}

}  // namespace

void InitMapper105(CartridgeInfo* info) {
  Mmc1Core_Init(info, 256, 256, 8, 0);
  info->power = Mapper105_Power;
  Mmc1ChrHook = Mapper105_ChrHook;
  Mmc1PrgHook = Mapper105_PrgHook;
  CpuCycleHook = Mapper105_CpuCycleHook;
}
