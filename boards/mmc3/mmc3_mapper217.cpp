// iNES 217: MMC3 multicart that scrambles its ports and command index while $5007 is not
// 0, with outer PRG and CHR registers at $5000 and $5001.
#include <cstring>

#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/save_state.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace {

// E0 ($5000): bit 7 16 KB mode, bits 0-3 its bank. E1 ($5001): bits 0-1 outer block, bit 3
// 256 KB banks, bit 4 inner block. E2 ($5007): 0 plain MMC3 ports, else scrambled.

// "M217" E1 as each 1 KB pattern page was last mapped: $5000/$5001 writes re-map PRG only, so
// a page keeps the outer bits of its last CHR switch until the next one.
uint8_t ChrOuterInForce[8];
bool RestoringChr = false;  // the restore re-maps each page with the outer bits it had

void Mapper217_PrgWrap(uint32_t address, uint8_t bank) {
  const uint8_t* e = Mmc3ExtraRegs;
  int outer = (e[1] & 3);
  if (e[0] & 0x80) {
    int bank16 = (e[0] & 0x0F) | (outer << 4);
    SetPrgBank16k(0x8000, bank16);
    SetPrgBank16k(0xC000, bank16);
  } else if (e[1] & 8) {
    SetPrgBank8k(address, (bank & 0x1F) | (outer << 5));
  } else {
    SetPrgBank8k(address, (bank & 0x0F) | (e[1] & 0x10) | (outer << 5));
  }
}

void Mapper217_ChrWrap(uint32_t address, uint8_t bank) {
  const uint32_t page = (address >> 10) & 7;
  const uint8_t e1 = RestoringChr ? ChrOuterInForce[page] : Mmc3ExtraRegs[1];
  ChrOuterInForce[page] = e1;
  int outer = (e1 & 3) << 8;
  if (e1 & 8) {
    SetChrBank1k(address, bank | outer);
  } else {
    SetChrBank1k(address, (bank & 0x7F) | ((e1 & 0x10) << 3) | outer);
  }
}

void Mapper217_Restore(int version) {
  // A state from before the pages' outer bits were saved: the register's, as it re-mapped then.
  if (!StateRecordLoaded(ChrOuterInForce))
    std::memset(ChrOuterInForce, Mmc3ExtraRegs[1], sizeof ChrOuterInForce);
  RestoringChr = true;
  Mmc3Core_Restore(version);
  RestoringChr = false;
}

void Mapper217_WriteOuter(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x5000:
    case 0x5001:
      Mmc3ExtraRegs[address & 1] = value;
      Mmc3Core_SyncPrg(Mmc3Command);
      break;
    case 0x5007:
      Mmc3ExtraRegs[2] = value;
      break;
    default:
      break;
  }
}

void Mapper217_Write(uint32_t address, uint8_t value) {
  if (Mmc3Scrambled_PlainPorts(address, value)) return;
  switch (address & 0xE001) {
    case 0x8000:
      Mmc3IrqCounter = value;
      break;
    case 0x8001:
      Mmc3Scrambled_Command(Mmc3ScrambleC, value);
      break;
    case 0xA000:
      Mmc3Scrambled_Data(value);
      break;
    case 0xA001:
      // Through the mirroring wrap, so the choice is saved and restored with the state.
      Mmc3MirrorWrap(value & 1);
      break;
    case 0xC001:
      Mmc3IrqEnable = 1;
      break;
    case 0xE000:
      ClearIrq(IrqBoard);
      Mmc3IrqEnable = 0;
      break;
    default:  // $C000 and $E001 do nothing
      break;
  }
}

void Mapper217_Power() { Mmc3Scrambled_Power(3, Mapper217_WriteOuter, Mapper217_Write); }

}  // namespace

void InitMapper217(CartridgeInfo* info) {
  Mmc3Scrambled_Init(info, Mapper217_PrgWrap, Mapper217_ChrWrap, Mapper217_Power);
  std::memset(ChrOuterInForce, 0xFF, sizeof ChrOuterInForce);
  AddExState(ChrOuterInForce, sizeof ChrOuterInForce, 0, "M217");
  StateRestoreHook = Mapper217_Restore;
}
