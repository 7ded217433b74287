// iNES 182: MMC3 with scrambled register addresses and command index; the PRG and CHR
// inversion bits of the command are not wired.
#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "boards/mmc3/mmc3_derived.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

void Mapper182_Write(uint32_t address, uint8_t value) {
  switch (address & 0xF003) {
    case 0x8001:
      // Through the mirroring wrap, so the choice is saved and restored with the state.
      Mmc3MirrorWrap(value & 1);
      break;
    case 0xA000:
      Mmc3Core_WriteControl(0x8000, Mmc3ScrambleA[value & 7]);
      break;
    case 0xC000:
      Mmc3Core_WriteControl(0x8001, value);
      break;
    case 0xE003:
      if (value != 0) {
        Mmc3IrqLatch = value;
        Mmc3IrqReload = 1;
        Mmc3IrqEnable = 1;
      }
      ClearIrq(IrqBoard);
      break;
    default:
      break;
  }
}

void Mapper182_Power() {
  Mmc3Core_Power();
  MapWriteRange(0x8000, 0xFFFF, Mapper182_Write);
}

}  // namespace

void InitMapper182(CartridgeInfo* info) {
  Mmc3Core_Init(info, 256, 256, 0, 0);
  info->power = Mapper182_Power;
}
