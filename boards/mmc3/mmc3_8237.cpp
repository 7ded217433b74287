// UNIF 8237: MMC3 with a scrambled command port, outer PRG and CHR registers at
// $5000/$5001 and an IRQ that is enabled from power on (the board has no enable port).
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace {

// E0 ($5000): bit 7 NROM mode, bit 5 32 KB, bits 0-4 the bank. E1 ($5001): bit 2 CHR bit 8.
uint8_t CommandPending = 0;  // "CMDIN" a command was written; the next $C000 is its data

void Board8237_PrgWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  if (!(e0 & 0x80)) {
    SetPrgBank8k(address, bank & 0x3F);
  } else if (e0 & 0x20) {
    SetPrgBank32k(0x8000, (e0 >> 1) & 7);
  } else {
    SetPrgBank16k(0x8000, e0 & 0x1F);
    SetPrgBank16k(0xC000, e0 & 0x1F);
  }
}

void Board8237_ChrWrap(uint32_t address, uint8_t bank) {
  SetChrBank1k(address, bank | ((Mmc3ExtraRegs[1] & 4) << 6));
}

void Board8237_WriteOuter(uint32_t address, uint8_t value) {
  if (address == 0x5000) {
    Mmc3ExtraRegs[0] = value;
    Mmc3Core_SyncPrg(Mmc3Command);
  } else if (address == 0x5001) {
    Mmc3ExtraRegs[1] = value;
    Mmc3Core_SyncChr(Mmc3Command);
  }
}

void Board8237_Write(uint32_t address, uint8_t value) {
  if ((address & 0xF000) == 0xF000) {
    Mmc3IrqCounter = value;
    return;
  }
  if ((address & 0xF000) == 0xE000) {
    ClearIrq(IrqBoard);
    return;
  }
  switch (address & 0xE001) {
    case 0x8000:
      // Through the mirroring wrap, so the choice is saved and restored with the state.
      Mmc3MirrorWrap(uint8_t(((value >> 7) | value) & 1));
      break;
    case 0xA000:
      Mmc3Core_WriteControl(0x8000, uint8_t((value & 0xC0) | Mmc3Scramble8237[value & 7]));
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

// No register enables the IRQ, so a soft reset, which clears the enable with the rest of
// the chip, turns it on again as power does.
void Board8237_Reset() {
  Mmc3Core_Reset();
  Mmc3IrqEnable = 1;
}

void Board8237_Power() {
  Mmc3ExtraRegs[0] = Mmc3ExtraRegs[1] = 0;
  CommandPending = 0;
  Mmc3Core_Power();
  Mmc3IrqEnable = 1;
  MapWriteRange(0x5000, 0x5FFF, Board8237_WriteOuter);
  MapWriteRange(0x8000, 0xFFFF, Board8237_Write);
}

}  // namespace

void InitBoard8237(CartridgeInfo* info) {
  Mmc3Core_Init(info, 256, 256, 0, 0);
  Mmc3PrgWrap = Board8237_PrgWrap;
  Mmc3ChrWrap = Board8237_ChrWrap;
  info->power = Board8237_Power;
  info->reset = Board8237_Reset;
  Mmc3Derived_AddOuterRegs(3);
  CommandPending = 0;
  AddExState(&CommandPending, 1, 0, "CMDIN");
}
