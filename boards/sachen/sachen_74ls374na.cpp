// Sachen 74LS374NA (iNES 243): the same select and data ports as the 74LS374N, with its own
// register meanings and no read-back port.
#include "boards/board_inits.h"
#include "boards/sachen/sachen_core.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void Sync() {
  SetPrgBank32k(0x8000, SachenRegs[0]);
  SetChrBank8k(SachenRegs[1]);
  Sachen_Mirroring(SachenRegs[2]);
}

void Write(uint32_t address, uint8_t value) {
  if (Sachen_IsSelect(address)) {
    SachenCmd = value & 7;
    return;
  }
  uint8_t* r = SachenRegs;
  switch (SachenCmd) {
    case 0:
      r[0] = 0;
      r[1] = 3;
      break;
    case 2:
      r[3] = uint8_t((value & 1) << 3);
      break;
    case 4:
      r[1] = uint8_t((value & 3) | (r[1] & 6));
      break;
    case 5:
      r[0] = value & 1;
      break;
    case 6:
      r[1] = uint8_t((r[1] & 1) | r[3] | ((value & 3) << 1));
      break;
    case 7:
      r[2] = value & 1;
      break;
    default:
      break;
  }
  Sync();
}

void Power() {
  SachenRegs[0] = SachenRegs[2] = SachenRegs[3] = SachenRegs[4] = 0;
  SachenRegs[1] = 3;
  SachenCmd = 0;
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x4100, 0x7FFF, Write);
  Sync();
}

}  // namespace

void InitBoardSachen74LS374NA(CartridgeInfo* info) {
  info->power = Power;
  SachenSync = Sync;
  Sachen_AddState(5, true);
}
