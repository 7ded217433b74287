// iNES 50 (SMB2J conversion): one 8 KB bank at $C000 from scrambled bits of $4020, fixed
// banks elsewhere, and a cycle IRQ 4096 cycles after it is enabled.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// InesMapperBytes[0]: the 8 KB bank at $C000 (0-15).
void Write(uint32_t address, uint8_t value) {
  if ((address & 0xD060) != 0x4020) return;
  if (address & 0x100) {
    InesIrqEnable = value & 1;
    if (InesIrqEnable == 0) InesIrqCounter = 0;
    ClearIrq(IrqBoard);
  } else {
    uint8_t bank = uint8_t((value & 8) | ((value & 1) << 2) | ((value >> 1) & 3));
    InesMapperBytes[0] = bank;
    SetPrgBank8k(0xC000, bank);
  }
}

void IrqClock(int cycles) {
  if (!InesIrqEnable) return;
  if (InesIrqCounter > 4095) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
  } else {
    InesIrqCounter += cycles;
  }
}

void Restore(int) {
  InesIrqCounter &= 0xFFFF;
  InesMapperBytes[0] &= 0x0F;
  SetPrgBank8k(0xC000, InesMapperBytes[0]);
}

}  // namespace

void InitMapper50() {
  SetPrgBank8k(0x6000, 15);
  SetInesPrgBank8k(0x8000, 8);
  SetInesPrgBank8k(0xA000, 9);
  SetInesPrgBank8k(0xC000, 0);
  SetInesPrgBank8k(0xE000, 11);
  MapReadRange(0x6000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x4020, 0x5FFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
