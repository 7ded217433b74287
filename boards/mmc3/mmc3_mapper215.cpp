// iNES 215: MMC3 multicart that scrambles its ports and command index while $5007 is not
// 0, with outer PRG and CHR registers at $5000 and $5001.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace {

// E0 ($5000): bit 7 16 KB mode, bits 0-3 its bank. E1 ($5001): bit 4 outer block, bit 3
// 256 KB PRG, bit 2 upper CHR half. E2 ($5007): 0 plain MMC3 ports, else scrambled.
void Mapper215_PrgWrap(uint32_t address, uint8_t bank) {
  const uint8_t* e = Mmc3ExtraRegs;
  if (e[0] & 0x80) {
    int bank16 = (e[0] & 0x0F) | (e[1] & 0x10);
    SetPrgBank16k(0x8000, bank16);
    SetPrgBank16k(0xC000, bank16);
  } else if (e[1] & 8) {
    SetPrgBank8k(address, (bank & 0x1F) | 0x20);
  } else {
    SetPrgBank8k(address, (bank & 0x0F) | (e[1] & 0x10));
  }
}

void Mapper215_ChrWrap(uint32_t address, uint8_t bank) {
  const uint8_t* e = Mmc3ExtraRegs;
  if (e[1] & 4) {
    SetChrBank1k(address, bank | 0x100);
  } else {
    SetChrBank1k(address, (bank & 0x7F) | ((e[1] & 0x10) << 3));
  }
}

void Mapper215_WriteOuter(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x5000:
      Mmc3ExtraRegs[0] = value;
      Mmc3Core_SyncPrg(Mmc3Command);
      break;
    case 0x5001:
      Mmc3ExtraRegs[1] = value;
      Mmc3Core_SyncChr(Mmc3Command);
      break;
    case 0x5007:
      Mmc3ExtraRegs[2] = value;
      Mmc3Core_Reset();
      break;
    default:
      break;
  }
}

void Mapper215_Write(uint32_t address, uint8_t value) {
  if (Mmc3Scrambled_PlainPorts(address, value)) return;
  switch (address & 0xE001) {
    case 0x8001:
      Mmc3Scrambled_Data(value);
      break;
    case 0xA000:
      Mmc3Scrambled_Command(Mmc3ScrambleB, value);
      break;
    case 0xA001:
      Mmc3IrqReload = 1;
      break;
    case 0xC000:
      // Through the mirroring wrap, so the choice is saved and restored with the state.
      Mmc3MirrorWrap(uint8_t(((value >> 7) | value) & 1));
      break;
    case 0xC001:
      Mmc3IrqLatch = value;
      break;
    case 0xE000:
      ClearIrq(IrqBoard);
      Mmc3IrqEnable = 0;
      break;
    case 0xE001:
      Mmc3IrqEnable = 1;
      break;
    default:
      break;
  }
}

void Mapper215_Power() { Mmc3Scrambled_Power(4, Mapper215_WriteOuter, Mapper215_Write); }

}  // namespace

void InitMapper215(CartridgeInfo* info) {
  Mmc3Scrambled_Init(info, Mapper215_PrgWrap, Mapper215_ChrWrap, Mapper215_Power);
}
