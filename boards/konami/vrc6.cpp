// iNES 24 and 26: the VRC6 board (26 has address lines A0 and A1 exchanged): a 16 KB and an
// 8 KB PRG window, eight 1 KB CHR banks, mirroring, the VRC-type IRQ and the VRC6 sound.
#include "boards/board_inits.h"
#include "boards/konami/vrc6_sound.h"
#include "boards/konami/vrc_irq.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

int32_t VrcIrqPrescaler = 0;  // "VPSC" CPU time towards the next counter clock
int LineSwap = 0;             // 1 on iNES 26

// InesMapperBytes[0]: bit 0 of the last IRQ control write (counting again after acknowledge).
constexpr int kIrqAgain = 0;

void IrqClock(int cycles) {
  VrcIrq_Run(&VrcIrqPrescaler, cycles, kVrcIrqScale, kVrcIrqPeriod, VrcIrqFireExact);
}

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  if (LineSwap) a = (a & 0xFFFC) | ((a >> 1) & 1) | ((a << 1) & 2);
  // The whole address decides the sound range: 0x9010 still reaches pulse 1, 0xB010 and up
  // reach no sawtooth register.
  if (a >= 0x9000 && a <= 0xB002) {
    Vrc6Sound_Write(a, value);
    return;
  }
  switch (a & 0xF003) {
    // The PRG registers answer at 0x8000 and 0xC000 alone (after the line exchange);
    // 0x8001-0x8003 and 0xC001-0xC003 switch nothing.
    case 0x8000:
      SetInesPrgBank16k(0x8000, value);
      break;
    case 0xC000:
      SetInesPrgBank8k(0xC000, value);
      break;
    case 0xD000:
    case 0xD001:
    case 0xD002:
    case 0xD003:
      SetInesChrBank1k(0x0000 + 0x400 * (a & 3), value);
      break;
    case 0xE000:
    case 0xE001:
    case 0xE002:
    case 0xE003:
      SetInesChrBank1k(0x1000 + 0x400 * (a & 3), value);
      break;
    case 0xB003:
      switch (value & 0x0F) {
        case 0x00:
          SetInesMirroring(MirrorVertical);
          break;
        case 0x04:
          SetInesMirroring(MirrorHorizontal);
          break;
        case 0x08:
          SetInesSingleScreen(0);
          break;
        case 0x0C:
          SetInesSingleScreen(1);
          break;
        default:
          break;
      }
      break;
    case 0xF000:
      InesIrqLatch = value;
      break;
    case 0xF001:
      InesIrqEnable = uint8_t(value & 2);
      InesMapperBytes[kIrqAgain] = uint8_t(value & 1);
      if (value & 2) {
        InesIrqCounter = InesIrqLatch;
        VrcIrqPrescaler = 0;
      }
      ClearIrq(IrqBoard);
      break;
    case 0xF002:
      InesIrqEnable = InesMapperBytes[kIrqAgain];
      ClearIrq(IrqBoard);
      break;
    default:
      break;
  }
}

// The IRQ fields come from the state file: the latch is a byte, and the counter never holds
// more than a byte between clocks.
void Restore(int /*version*/) {
  VrcIrq_ClampPrescaler(&VrcIrqPrescaler, kVrcIrqPeriod);
  InesIrqLatch &= 0xFF;
  InesIrqCounter &= 0xFF;
}

void Start(int lineSwap) {
  MapWriteRange(0x8000, 0xFFFF, Write);
  Vrc6Sound_Setup();
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
  VrcIrq_AddPrescalerState(&VrcIrqPrescaler);
  LineSwap = lineSwap;
}

}  // namespace

void InitMapper24() { Start(0); }
void InitMapper26() { Start(1); }
