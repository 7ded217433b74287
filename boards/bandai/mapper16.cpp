// iNES 16 (Bandai): registers at $6000-$FFFF by address bits 0-3, with a 16-bit cycle IRQ.
#include "boards/bandai/mapper16.h"

#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

// Decodes register writes into bank, mirroring and IRQ changes, and counts CPU cycles down to a
// board IRQ. Writes to registers 0x0B and 0x0C change only the latch, which reaches the counter
// when 0x0A is written, so the latch has to be loaded first. InitMapper16 installs these functions
// as the write handler and hooks.
void Mapper16Write(uint32_t address, uint8_t value) {
  uint32_t reg = address & 0x0F;
  if (reg < 8) {
    SetInesChrBank1k(reg * 0x400, value);
    return;
  }
  switch (reg) {
    case 0x8:
      SetInesPrgBank16k(0x8000, value);
      break;
    case 0x9:
      SetInesMirroringCode(value);
      break;
    case 0xA:
      ClearIrq(IrqBoard);
      InesIrqEnable = value & 1;
      // The reload happens even when the write disables the IRQ.
      InesIrqCounter = InesIrqLatch;
      break;
    case 0xB:
      InesIrqLatch = (InesIrqLatch & 0xFF00) | value;
      break;
    case 0xC:
      InesIrqLatch = (InesIrqLatch & 0x00FF) | (int32_t(value) << 8);
      break;
    default:
      break;
  }
}

void Mapper16IrqClock(int cycles) {
  if (!InesIrqEnable) return;
  InesIrqCounter -= cycles;
  // The test is strictly below 0: a counter of 100 outlasts exactly 100 cycles and fires on the
  // next one.
  if (InesIrqCounter < 0) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
    InesIrqCounter = 0xFFFF;
  }
}

void Mapper16RestoreCounter() {
  InesIrqCounter &= 0xFFFF;
  InesIrqLatch &= 0xFFFF;
}

namespace {

void Restore(int) { Mapper16RestoreCounter(); }

}  // namespace

void InitMapper16() {
  MapWriteRange(0x6000, 0xFFFF, Mapper16Write);
  CpuCycleHook = Mapper16IrqClock;
  InesRestoreHook = Restore;
}
