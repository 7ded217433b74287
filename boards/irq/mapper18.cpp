// iNES 18 (Jaleco SS88006): PRG and CHR bank registers written a nibble at a time and a
// 16-bit down-counting cycle IRQ that stops at 0.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// InesMapperBytes: [8]-[15] the 1 KB CHR banks, [16]-[18] the 8 KB PRG banks.
constexpr int kChrRegs = 8;
constexpr int kPrgRegs = 16;

// Bit 0 of the register address picks the high nibble.
void SetNibble(uint8_t& reg, uint32_t r, uint8_t value) {
  if (r & 1) {
    reg = uint8_t((reg & 0x0F) | (value << 4));
  } else {
    reg = uint8_t((reg & 0xF0) | (value & 0x0F));
  }
}

void Write(uint32_t address, uint8_t value) {
  uint32_t r = address & 0xF003;
  if (r <= 0x9001) {
    uint32_t f = ((r >> 1) & 1) | ((r - 0x8000) >> 11);
    SetNibble(InesMapperBytes[kPrgRegs + f], r, value);
    SetInesPrgBank8k(0x8000 + f * 0x2000, InesMapperBytes[kPrgRegs + f]);
  } else if (r >= 0xA000 && r <= 0xD003) {
    uint32_t f = ((r >> 1) & 1) | ((r - 0xA000) >> 11);
    SetNibble(InesMapperBytes[kChrRegs + f], r, value);
    SetInesChrBank1k(f * 0x400, InesMapperBytes[kChrRegs + f]);
  } else if (r >= 0xE000 && r <= 0xE003) {
    uint32_t shift = (r & 3) * 4;
    InesIrqLatch = int32_t((uint32_t(InesIrqLatch) & ~(0xFu << shift)) | (uint32_t(value & 0x0F) << shift));
  } else if (r == 0xF000) {
    InesIrqCounter = InesIrqLatch;
  } else if (r == 0xF001) {
    InesIrqEnable = value & 1;
    ClearIrq(IrqBoard);
  } else if (r == 0xF002) {
    SetInesMirroring(value & 1);
    if (value & 2) SetInesSingleScreen(0);
  }
}

void IrqClock(int cycles) {
  if (!InesIrqEnable || InesIrqCounter == 0) return;
  InesIrqCounter -= cycles;
  if (InesIrqCounter <= 0) {
    RaiseIrq(IrqBoard);
    InesIrqCounter = 0;
    InesIrqEnable = 0;
  }
}

void Restore(int) {
  InesIrqCounter &= 0xFFFF;
  InesIrqLatch &= 0xFFFF;
}

}  // namespace

void InitMapper18() {
  MapWriteRange(0x8000, 0xFFFF, Write);
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
