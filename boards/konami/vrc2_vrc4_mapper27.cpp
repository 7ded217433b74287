// iNES 27: a VRC4 variant with 12-bit CHR registers of its own and an IRQ counter clocked
// once per rendered line instead of by a CPU-cycle prescaler.
#include "boards/board_inits.h"
#include "boards/konami/vrc_irq.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace {

int32_t ChrRegs[8] = {};  // $B000-$E003 CHR registers 0-7, 12 bits used
int32_t ModeReg = 0;      // $9002 (and $9000) bit 1 = PRG swap, seen by later $8000 writes
uint8_t MirrorReg = 4;    // $9000 AND 3, kept so a state load restores it; 4 = never written

constexpr int kMirrorModes[4] = {MirrorVertical, MirrorHorizontal, MirrorSingleLow, MirrorSingleHigh};

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xF00F;
  if (a >= 0xB000 && a <= 0xE003) {
    int reg = int(((a - 0xB000) >> 12) * 2 + ((a >> 1) & 1));
    int32_t& r = ChrRegs[reg];
    if (a & 1) {
      r = (r & 0x0F) | (int32_t(value) << 4);
    } else {
      r = (r & 0xFF0) | (value & 0x0F);
    }
    SetInesChrBank1k(uint32_t(reg) * 0x400, r);
    return;
  }
  switch (a) {
    case 0x8000:
      SetInesPrgBank8k((ModeReg & 2) ? 0xC000 : 0x8000, value);
      break;
    case 0xA000:
      SetInesPrgBank8k(0xA000, value);
      break;
    case 0x9000:
      // This board's mirroring bypasses the recorded old-style mirroring.
      MirrorReg = uint8_t(value & 3);
      SetMirroring(kMirrorModes[MirrorReg]);
      ModeReg = value;
      break;
    case 0x9002:
      ModeReg = value;
      break;
    case 0xF000:
      InesIrqLatch = (InesIrqLatch & 0xF0) | (value & 0x0F);
      break;
    case 0xF001:
      InesIrqLatch = (InesIrqLatch & 0x0F) | ((value & 0x0F) << 4);
      break;
    case 0xF002:
      InesIrqEnable = uint8_t(value & 3);  // bit 1 counting, bit 0 counting again after acknowledge
      if (value & 2) InesIrqCounter = InesIrqLatch;
      ClearIrq(IrqBoard);
      break;
    case 0xF003:
      InesIrqEnable = (InesIrqEnable & 1) ? 3 : 0;
      ClearIrq(IrqBoard);
      break;
    default:
      break;
  }
}

// The registers come from the state file: cut to their widths before use. The CHR banks
// were re-mapped from the recorded banks already; only the mirroring is this board's own.
void Restore(int /*version*/) {
  for (int32_t& r : ChrRegs) r &= 0xFFF;
  ModeReg &= 0xFF;
  InesIrqLatch &= 0xFF;
  InesIrqCounter &= 0xFF;
  // Until the game writes $9000 the header's mirroring, restored by the old-style records,
  // stands.
  if (MirrorReg < 4) {
    SetMirroring(kMirrorModes[MirrorReg]);
  } else {
    MirrorReg = 4;
  }
}

}  // namespace

void InitMapper27() {
  for (int32_t& r : ChrRegs) r = 0;
  ModeReg = 0;
  InesIrqEnable = 0;
  InesIrqLatch = 0;
  InesIrqCounter = 0;
  MirrorReg = 4;
  // Registers the old-style records lack; states made before them simply have no record.
  AddExState(ChrRegs, sizeof(ChrRegs), 0, "K27C");
  AddExState(&ModeReg, sizeof(ModeReg), 1, "K27M");
  AddExState(&MirrorReg, sizeof(MirrorReg), 0, "K27N");
  MapWriteRange(0x8000, 0xFFFF, Write);
  ScanlineHook = VrcIrq_LineClock;
  InesRestoreHook = Restore;
}
