// iNES 91: four 2 KB CHR and two 8 KB PRG registers at $6000-$7003 and a line IRQ that
// comes 8 rendered lines after it is armed, once.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

constexpr int32_t kIrqLine = 8;

void Write(uint32_t address, uint8_t value) {
  uint32_t chr = address & 0xF007;
  if (chr >= 0x6000 && chr <= 0x6003) {
    SetInesChrBank2k((address & 3) << 11, value);
    return;
  }
  switch (address & 0xF003) {
    case 0x7000:
      SetInesPrgBank8k(0x8000, value);
      break;
    case 0x7001:
      SetInesPrgBank8k(0xA000, value);
      break;
    case 0x7002:
      InesIrqCounter = 0;
      InesIrqEnable = 0;
      ClearIrq(IrqBoard);
      break;
    case 0x7003:
      InesIrqEnable = 1;
      ClearIrq(IrqBoard);
      break;
    default:
      break;
  }
}

// The counter stays at 8 until $7002 clears it.
void Scanline() {
  if (!InesIrqEnable || InesIrqCounter >= kIrqLine) return;
  InesIrqCounter++;
  if (InesIrqCounter == kIrqLine) RaiseIrq(IrqBoard);
}

void Restore(int) {
  if (InesIrqCounter < 0) InesIrqCounter = 0;
  if (InesIrqCounter > kIrqLine) InesIrqCounter = kIrqLine;
}

}  // namespace

void InitMapper91() {
  MapWriteRange(0x4020, 0xFFFF, Write);
  ScanlineHook = Scanline;
  InesRestoreHook = Restore;
}
