// VRC2/VRC4 registers shared by iNES 21, 22, 23 and 25 (see boards/konami/vrc2_vrc4.h).
#include "boards/konami/vrc2_vrc4.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "cpu/cpu.h"

// Each call stores into the shared register bytes or IRQ fields and switches banks at once, with
// the mode byte deciding where a later PRG register 0 write lands. A control write is what copies
// the IRQ latch into the counter, so new latch nibbles count from the next control write here.
// Acknowledge then takes its enable from the bit that control write kept.
void Vrc24_WritePrg0(uint8_t value) {
  SetInesPrgBank8k((InesMapperBytes[kVrc24Mode] & 2) ? 0xC000 : 0x8000, value);
}

void Vrc24_WritePrg1(uint8_t value) { SetInesPrgBank8k(0xA000, value); }

void Vrc24_WriteMode(uint8_t value) {
  if ((value ^ InesMapperBytes[kVrc24Mode]) & 2) {
    // Read before the switches below, since the bank at 0x8000 is replaced first.
    uint8_t former = InesPrgBanks[0];
    SetInesPrgBank8k(0x8000, InesPrgBanks[2]);
    SetInesPrgBank8k(0xC000, former);
  }
  InesMapperBytes[kVrc24Mode] = value;
}

void Vrc24_WriteMirroring(uint8_t value) { SetInesMirroringCode(value); }

void Vrc24_WriteChr(int reg, int half, uint8_t value, int shift) {
  uint8_t& r = InesMapperBytes[kVrc24Chr + (reg & 7)];
  if (half) {
    r = uint8_t((r & 0x0F) | ((value & 0x0F) << 4));
  } else {
    r = uint8_t((r & 0xF0) | (value & 0x0F));
  }
  // Each half switches the bank by itself: 0x35 with high nibble 0xA becomes 0xA5, bank 0xA5, or
  // 0x52 with shift 1.
  SetInesChrBank1k(uint32_t(reg & 7) * 0x400, r >> shift);
}

void Vrc24_WriteIrqLatchLow(uint8_t value, bool clearOnLatch) {
  if (clearOnLatch) ClearIrq(IrqBoard);
  InesIrqLatch = (InesIrqLatch & 0xF0) | (value & 0x0F);
}

void Vrc24_WriteIrqLatchHigh(uint8_t value, bool clearOnLatch) {
  if (clearOnLatch) ClearIrq(IrqBoard);
  // The whole byte is shifted in: bits 8-11 of the latch can be set and make every clock
  // raise the IRQ until the next latch-low write clears them.
  InesIrqLatch = (InesIrqLatch & 0x0F) | (int32_t(value) << 4);
}

void Vrc24_WriteIrqControl(uint8_t value, int32_t* prescaler) {
  InesIrqCounter = InesIrqLatch;
  InesIrqEnable = uint8_t(value & 2);
  InesMapperBytes[kVrc24IrqAgain] = uint8_t(value & 1);
  *prescaler = 0;
  ClearIrq(IrqBoard);
}

void Vrc24_WriteIrqAcknowledge() {
  // Counter and prescaler keep their values here, unlike on a control write.
  InesIrqEnable = InesMapperBytes[kVrc24IrqAgain];
  ClearIrq(IrqBoard);
}

void Vrc24_Restore(int /*version*/) {
  // A high write of 0xFF over a low nibble 0xF gives 0xFFF, the largest latch.
  InesIrqLatch &= 0xFFF;
  InesIrqCounter &= 0x1FFF;
}

void Vrc24_WriteSelected(uint32_t address, int select, uint8_t value, uint8_t modeSelects,
                         int32_t* prescaler) {
  switch (address & 0xF000) {
    case 0x8000:
      Vrc24_WritePrg0(value);
      return;
    case 0xA000:
      Vrc24_WritePrg1(value);
      return;
    case 0x9000:
      if (select == 0) {
        Vrc24_WriteMirroring(value);
      } else if (modeSelects & (1 << select)) {
        Vrc24_WriteMode(value);
      }
      return;
    case 0xF000:
      switch (select) {
        case 0:
          Vrc24_WriteIrqLatchLow(value, false);
          break;
        case 1:
          Vrc24_WriteIrqLatchHigh(value, false);
          break;
        case 2:
          Vrc24_WriteIrqControl(value, prescaler);
          break;
        default:
          Vrc24_WriteIrqAcknowledge();
          break;
      }
      return;
    default: {  // 0xB000-0xEFFF: CHR
      // 0xD000 with select 3 gives 2 * 2 + 1 = register 5, high nibble. Addresses below 0x8000
      // would land here too, so callers must pass 0x8000-0xFFFF.
      int reg = int((((address & 0xF000) - 0xB000) >> 12) * 2 + (select >> 1));
      Vrc24_WriteChr(reg, select & 1, value, 0);
      return;
    }
  }
}
