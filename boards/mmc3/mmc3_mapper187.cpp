// iNES 187: MMC3 with an NROM-like PRG mode at $5000, the R0/R1 CHR half from the upper
// 256 KB, a protection read at $5000-$5FFF and a guarded data port.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/apu/apu.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

// E0 ($5000): bit 7 NROM mode, bit 5 32 KB, bits 0-4 the bank. E1 ($5000-$5FFF): index of
// the protection byte. E2: a command was written, so $8001 is accepted.
const uint8_t kMapper187Prot[4] = {0x83, 0x83, 0x42, 0x00};

void Mapper187_PrgWrap(uint32_t address, uint8_t bank) {
  uint8_t e0 = Mmc3ExtraRegs[0];
  if (!(e0 & 0x80)) {
    SetPrgBank8k(address, bank & 0x3F);
  } else if (e0 & 0x20) {
    SetPrgBank32k(0x8000, (e0 & 0x1F) >> 2);
  } else {
    SetPrgBank16k(0x8000, e0 & 0x1F);
    SetPrgBank16k(0xC000, e0 & 0x1F);
  }
}

void Mapper187_ChrWrap(uint32_t address, uint8_t bank) {
  // The 2 KB registers R0/R1 reach the upper half of the CHR ROM.
  bool twoKbHalf = (address & 0x1000) == uint32_t((Mmc3Command & 0x80) << 5);
  SetChrBank1k(address, twoKbHalf ? (bank | 0x100) : bank);
}

void Mapper187_WriteOuter(uint32_t address, uint8_t value) {
  Mmc3ExtraRegs[1] = value;
  if (address == 0x5000) {
    Mmc3ExtraRegs[0] = value;
    Mmc3Core_SyncPrg(Mmc3Command);
  }
}

uint8_t Mapper187_ReadProtection(uint32_t) { return kMapper187Prot[Mmc3ExtraRegs[1] & 3]; }

void Mapper187_WriteControl(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x8000: {
      uint8_t before = Mmc3Command;
      Mmc3ExtraRegs[2] = 1;
      Mmc3Core_WriteControl(address, value);
      // The core maps the swapped CHR halves before it stores the command, so the wrap
      // still saw the old half; map again now that the command holds the new one.
      if ((before ^ value) & 0x80) Mmc3Core_SyncChr(Mmc3Command);
      break;
    }
    case 0x8001:
      if (Mmc3ExtraRegs[2]) Mmc3Core_WriteControl(address, value);
      break;
    case 0x8003:
      Mmc3ExtraRegs[2] = 0;
      if (value == 0x28) SetPrgBank8k(0xC000, 0x17);
      if (value == 0x2A) SetPrgBank8k(0xA000, 0x0F);
      break;
    default:
      Mmc3Core_WriteControl(address, value);
      break;
  }
}

void Mapper187_Power() {
  Mmc3ExtraRegs[0] = Mmc3ExtraRegs[1] = Mmc3ExtraRegs[2] = 0;
  Mmc3Core_Power();
  WriteApuFrameCounter(0x4017, 0x40);
  MapWriteRange(0x5000, 0x5FFF, Mapper187_WriteOuter);
  MapReadRange(0x5000, 0x5FFF, Mapper187_ReadProtection);
  MapWriteRange(0x8000, 0xBFFF, Mapper187_WriteControl);
}

}  // namespace

void InitMapper187(CartridgeInfo* info) {
  Mmc3Core_Init(info, 256, 256, 0, 0);
  Mmc3PrgWrap = Mapper187_PrgWrap;
  Mmc3ChrWrap = Mapper187_ChrWrap;
  info->power = Mapper187_Power;
  Mmc3Derived_AddOuterRegs(3);
}
