// The copier registers of iNES 6 and 17.
#include "boards/irq/copier_registers.h"

#include "core/cartridge/board_table.h"
#include "cpu/cpu.h"

// Applies the register writes and cycle counting that two boards share, with a false return
// leaving the address to the caller's own bank decoding.
bool WriteCopierRegister(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x42FE:
      SetInesSingleScreen((value >> 4) & 1);
      return true;
    case 0x42FF:
      SetInesMirroringInverted((value >> 4) & 1);
      return true;
    case 0x4501:
      InesIrqEnable = 0;
      ClearIrq(IrqBoard);
      return true;
    case 0x4502:
      InesIrqCounter = (InesIrqCounter & 0xFF00) | value;
      return true;
    case 0x4503:
      InesIrqCounter = (InesIrqCounter & 0x00FF) | (int32_t(value) << 8);
      // Writing the high byte also starts the count, so the low byte belongs first. A start of
      // 0xFF00 fires after 256 cycles. A pending IRQ is not acknowledged here, only at $4501.
      InesIrqEnable = 1;
      return true;
    default:
      return false;
  }
}

void ClockCopierIrq(int cycles) {
  if (!InesIrqEnable) return;
  InesIrqCounter += cycles;
  if (InesIrqCounter > 0xFFFF) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
    InesIrqCounter = 0;
  }
}
