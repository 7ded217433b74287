// iNES 43 (SMB2J conversion): a switchable 8 KB bank at $6000, fixed banks at $8000-$FFFF
// and a cycle counter that runs all the time and raises the IRQ past 4095 while enabled.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace {

const int32_t kWindowBanks[8] = {4, 3, 2, 3, 4, 7, 5, 6};
// The counter stops here: past 4095 is all the board looks at.
constexpr int32_t kCounterTop = 4096;

uint8_t WindowChoice = 2;  // "M43W" $4022 bits 0-2: entry of kWindowBanks at $6000

void MapWindow() { SetPrgBank8k(0x6000, kWindowBanks[WindowChoice & 7]); }

void Write(uint32_t address, uint8_t value) {
  if ((address & 0x8122) == 0x8122) {
    ClearIrq(IrqBoard);
    if (value & 2) {
      InesIrqEnable = 1;
    } else {
      InesIrqEnable = 0;
      InesIrqCounter = 0;
    }
  } else if (address < 0x8000 && (address & 0xF0FF) == 0x4022) {
    WindowChoice = value & 7;
    MapWindow();
  }
}

// Counts whether enabled or not; while enabled past 4095 every instruction raises the IRQ.
void IrqClock(int cycles) {
  InesIrqCounter += cycles;
  if (InesIrqCounter > kCounterTop) InesIrqCounter = kCounterTop;
  if (InesIrqEnable && InesIrqCounter > 4095) RaiseIrq(IrqBoard);
}

void Restore(int) {
  if (InesIrqCounter < 0) InesIrqCounter = 0;
  if (InesIrqCounter > kCounterTop) InesIrqCounter = kCounterTop;
  WindowChoice &= 7;
  MapWindow();
}

}  // namespace

void InitMapper43() {
  SetPrgBank4k(0x5000, 16);  // mapped, but no read handler shows it
  WindowChoice = 2;
  MapWindow();
  SetInesPrgBank8k(0x8000, 1);
  SetInesPrgBank8k(0xA000, 0);
  SetInesPrgBank8k(0xC000, 4);
  SetInesPrgBank8k(0xE000, 9);
  MapReadRange(0x6000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x4020, 0xFFFF, Write);
  AddExState(&WindowChoice, 1, 0, "M43W");
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
