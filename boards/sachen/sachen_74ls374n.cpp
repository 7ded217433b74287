// Sachen 74LS374N (iNES 150): a select port and data port at $4100-$7FFF feeding a small
// register file, and a protection port that reads back the inverted selection.
#include "boards/board_inits.h"
#include "boards/sachen/sachen_core.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

void Sync() {
  SetPrgBank32k(0x8000, SachenRegs[0]);
  SetChrBank8k(SachenRegs[3] | SachenRegs[1] | SachenRegs[4]);
  Sachen_Mirroring(SachenRegs[2]);
}

void Write(uint32_t address, uint8_t value) {
  if (Sachen_IsSelect(address)) {
    SachenCmd = value & 7;
    return;
  }
  switch (SachenCmd) {
    case 2:
      SachenRegs[0] = value & 1;
      SachenRegs[3] = uint8_t((value & 1) << 3);
      break;
    case 4:
      SachenRegs[4] = uint8_t((value & 1) << 2);
      break;
    case 5:
      SachenRegs[0] = value & 7;
      break;
    case 6:
      SachenRegs[1] = value & 3;
      break;
    case 7:
      SachenRegs[2] = value >> 1;
      break;
    default:
      break;
  }
  Sync();
}

// The protection check reads the selection back inverted; the read changes nothing, so a
// debugger's look is the same as the game's.
uint8_t Read(uint32_t address) {
  if ((address & 0x4100) == 0x4100) return uint8_t((Cpu.dataBus & 0xC0) | (~SachenCmd & 0x3F));
  return Cpu.dataBus;
}

void Power() {
  for (int i = 0; i < 5; i++) SachenRegs[i] = 0;
  SachenCmd = 0;
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapReadRange(0x4100, 0x5FFF, Read);
  MapWriteRange(0x4100, 0x7FFF, Write);
  Sync();
}

}  // namespace

void InitBoardSachen74LS374N(CartridgeInfo* info) {
  info->power = Power;
  SachenSync = Sync;
  Sachen_AddState(5, true);
}
