// iNES 17 (front-fare copier, later model): 8 KB PRG and 1 KB CHR registers at $4504-$4517
// and a 16-bit up-counting cycle IRQ at $4501-$4503.
#include "boards/board_inits.h"
#include "boards/irq/copier_registers.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  if (WriteCopierRegister(address, value)) return;
  if (address >= 0x4504 && address <= 0x4507) {
    SetInesPrgBank8k(0x8000 + (address & 3) * 0x2000, value);
  } else if (address >= 0x4510 && address <= 0x4517) {
    SetInesChrBank1k((address & 7) * 0x400, value);
  }
}

void Restore(int) { InesIrqCounter &= 0xFFFF; }

}  // namespace

void InitMapper17() {
  MapWriteRange(0x4020, 0x5FFF, Write);
  CpuCycleHook = ClockCopierIrq;
  InesRestoreHook = Restore;
}
