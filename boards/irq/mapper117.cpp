// iNES 117: four 8 KB PRG and eight 1 KB CHR registers and a down-counting line IRQ that a
// $C003 write arms from the latch and that fires once, at zero.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

#include <cstring>

namespace {

uint8_t PrgRegs[4] = {};          // $8000-$8003 8 KB banks at $8000, $A000, $C000, $E000
uint8_t ChrRegs[8] = {};          // $A000-$A007 1 KB banks
uint8_t Mapper117IrqFlags = 0;    // bit 0 enable ($E000 bit 0), bit 1 armed ($C003)
uint8_t Mapper117IrqCounter = 0;  // loaded from the latch by $C003
uint8_t Mapper117IrqLatch = 0;    // $C001

void Sync() {
  for (uint32_t i = 0; i < 4; i++) SetPrgBank8k(0x8000 + 0x2000 * i, PrgRegs[i]);
  for (uint32_t i = 0; i < 8; i++) SetChrBank1k(0x400 * i, ChrRegs[i]);
}

void Write(uint32_t address, uint8_t value) {
  if (address >= 0x8000 && address <= 0x8003) {
    PrgRegs[address & 3] = value;
    Sync();
  } else if (address >= 0xA000 && address <= 0xA007) {
    ChrRegs[address & 7] = value;
    Sync();
  } else if (address == 0xC001) {
    Mapper117IrqLatch = value;
  } else if (address == 0xC002) {
    ClearIrq(IrqBoard);
  } else if (address == 0xC003) {
    Mapper117IrqFlags |= 2;
    Mapper117IrqCounter = Mapper117IrqLatch;
  } else if (address == 0xE000) {
    Mapper117IrqFlags = uint8_t((Mapper117IrqFlags & 0xFE) | (value & 1));
    ClearIrq(IrqBoard);
  }
}

// A counter armed at 0 never counts, so it never fires.
void Scanline() {
  if (Mapper117IrqFlags != 3 || Mapper117IrqCounter == 0) return;
  if (--Mapper117IrqCounter == 0) {
    Mapper117IrqFlags = 1;
    RaiseIrq(IrqBoard);
  }
}

void Restore(int) { Sync(); }

// The IRQ registers keep their values over a power cycle.
void Power() {
  for (int i = 0; i < 4; i++) PrgRegs[i] = uint8_t(0xFC + i);
  Sync();
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

}  // namespace

void InitMapper117(CartridgeInfo* info) {
  std::memset(ChrRegs, 0, sizeof ChrRegs);
  Mapper117IrqFlags = Mapper117IrqCounter = Mapper117IrqLatch = 0;
  info->power = Power;
  StateRestoreHook = Restore;
  ScanlineHook = Scanline;
  AddExState(PrgRegs, 4, 0, "PREGS");
  AddExState(ChrRegs, 8, 0, "CREGS");
  AddExState(&Mapper117IrqFlags, 1, 0, "IRQA");
  AddExState(&Mapper117IrqCounter, 1, 0, "IRQC");
  AddExState(&Mapper117IrqLatch, 1, 0, "IRQL");
}
