// iNES 183: 8 KB PRG registers, CHR registers written a nibble at a time, and a line counter
// that counts up and fires at 238 (254 once the $F00C prescale is set).
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

#include <cstring>

namespace {

uint8_t PrgRegs[4] = {};          // $8800 bank at $8000, $A800 at $A000, $A000 at $C000
uint8_t ChrRegs[8] = {};          // $B000-$E00C 1 KB banks, low and high nibbles
uint8_t Mapper183IrqCounter = 0;  // $F000 low nibble, $F004 high nibble
uint8_t Mapper183IrqPrescale = 0;  // $F00C sets 0x10; $F008 with 0 clears
uint8_t Mapper183IrqEnable = 0;   // $F008
uint8_t Mirroring = 0;            // $9800 bits 0-1: 0 V, 1 H, 2 one-screen low, 3 high

void SyncPrg() {
  SetPrgBank8k(0x6000, 0);
  SetPrgBank8k(0x8000, PrgRegs[0]);
  SetPrgBank8k(0xA000, PrgRegs[1]);
  SetPrgBank8k(0xC000, PrgRegs[2]);
  SetPrgBank8k(0xE000, -1);
}

void SyncChr() {
  for (uint32_t i = 0; i < 8; i++) SetChrBank1k(0x400 * i, ChrRegs[i]);
}

void SyncMirroring() {
  static const int kModes[4] = {MirrorVertical, MirrorHorizontal, MirrorSingleLow, MirrorSingleHigh};
  SetMirroring(kModes[Mirroring & 3]);
}

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xF80C;
  if (a >= 0xB000 && a <= 0xE00C) {
    uint32_t k = 2 * ((a >> 12) - 0xB) + ((a >> 3) & 1);
    if (a & 4) {
      ChrRegs[k] = uint8_t((ChrRegs[k] & 0x0F) | ((value & 0x0F) << 4));
    } else {
      ChrRegs[k] = uint8_t((ChrRegs[k] & 0xF0) | (value & 0x0F));
    }
    SyncChr();
    return;
  }
  switch (a) {
    case 0x8800: PrgRegs[0] = value; SyncPrg(); break;
    case 0xA800: PrgRegs[1] = value; SyncPrg(); break;
    case 0xA000: PrgRegs[2] = value; SyncPrg(); break;
    case 0x9800: Mirroring = value & 3; SyncMirroring(); break;
    case 0xF000:
      Mapper183IrqCounter = uint8_t((Mapper183IrqCounter & 0xF0) | (value & 0x0F));
      break;
    case 0xF004:
      Mapper183IrqCounter = uint8_t((Mapper183IrqCounter & 0x0F) | ((value & 0x0F) << 4));
      break;
    case 0xF008:
      Mapper183IrqEnable = value;
      if (value == 0) Mapper183IrqPrescale = 0;
      ClearIrq(IrqBoard);
      break;
    case 0xF00C: Mapper183IrqPrescale = 0x10; break;
    default: break;
  }
}

void Scanline() {
  if (Mapper183IrqEnable == 0) return;
  Mapper183IrqCounter++;
  if (int(Mapper183IrqCounter) - int(Mapper183IrqPrescale) == 238) RaiseIrq(IrqBoard);
}

void Restore(int) {
  SyncPrg();
  SyncChr();
  SyncMirroring();
}

void Power() {
  Mapper183IrqCounter = Mapper183IrqPrescale = Mapper183IrqEnable = 0;
  MapReadRange(0x6000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
  SyncPrg();
  SyncChr();
}

}  // namespace

void InitMapper183(CartridgeInfo* info) {
  std::memset(PrgRegs, 0, sizeof PrgRegs);
  std::memset(ChrRegs, 0, sizeof ChrRegs);
  Mirroring = uint8_t(info->mirroring & 1) ^ 1;  // the header's mirroring until $9800 is written
  info->power = Power;
  StateRestoreHook = Restore;
  ScanlineHook = Scanline;
  AddExState(PrgRegs, 4, 0, "PRG");
  AddExState(ChrRegs, 8, 0, "CHR");
  AddExState(&Mapper183IrqCounter, 1, 0, "IRQCOUNT");
  AddExState(&Mapper183IrqPrescale, 1, 0, "IRQPRE");
  AddExState(&Mapper183IrqEnable, 1, 0, "IRQA");
  // The mirroring register is lost after a state load otherwise.
  AddExState(&Mirroring, 1, 0, "MIRR");
}
