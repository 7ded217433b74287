// iNES 114: MMC3 with scrambled register addresses and command bits, and a 16 KB PRG mode
// at $5000-$7FFF.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace {

// E0 ($5000-$7FFF): bit 7 16 KB mode, bits 0-3 its bank.
uint8_t CommandPending = 0;  // "CMDIN" a command was written; the next $C000 is its data

void Mapper114_PrgWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  if (e0 & 0x80) {
    SetPrgBank16k(0x8000, e0 & 0x0F);
    SetPrgBank16k(0xC000, e0 & 0x0F);
  } else {
    SetPrgBank8k(address, bank & 0x3F);
  }
}

void Mapper114_WriteOuter(uint32_t, uint8_t value) {
  Mmc3ExtraRegs[0] = value;
  Mmc3Core_SyncPrg(Mmc3Command);
}

void Mapper114_Write(uint32_t address, uint8_t value) {
  if (address == 0xE003) {
    Mmc3IrqEnable = 1;
    Mmc3IrqLatch = value;
    Mmc3IrqReload = 1;
    return;
  }
  if (address == 0xE002) {
    Mmc3IrqEnable = 0;
    ClearIrq(IrqBoard);
    return;
  }
  switch (address & 0xE000) {
    case 0x8000:
      // Through the mirroring wrap, so the choice is saved and restored with the state.
      Mmc3MirrorWrap(value & 1);
      break;
    case 0xA000:
      Mmc3Core_WriteControl(0x8000, uint8_t((value & 0xC0) | Mmc3ScrambleA[value & 7]));
      CommandPending = 1;
      break;
    case 0xC000:
      if (CommandPending) {
        Mmc3Core_WriteControl(0x8001, value);
        CommandPending = 0;
      }
      break;
    default:
      break;
  }
}

void Mapper114_Reset() {
  Mmc3ExtraRegs[0] = 0;
  Mmc3Core_Reset();
}

void Mapper114_Power() {
  Mmc3ExtraRegs[0] = 0;  // also at power, so every power-on starts the same
  CommandPending = 0;
  Mmc3Core_Power();
  MapWriteRange(0x5000, 0x7FFF, Mapper114_WriteOuter);
  MapWriteRange(0x8000, 0xFFFF, Mapper114_Write);
}

}  // namespace

void InitMapper114(CartridgeInfo* info) {
  Mmc3Core_Init(info, 256, 256, 0, 0);
  Mmc3PrgWrap = Mapper114_PrgWrap;
  info->power = Mapper114_Power;
  info->reset = Mapper114_Reset;
  Mmc3Derived_AddOuterRegs(1);
  CommandPending = 0;
  AddExState(&CommandPending, 1, 0, "CMDIN");
}
