// iNES 206: the plain command/data bank registers (no mirroring, no IRQ); PRG registers keep
// 4 bits, CHR registers 6.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

#include <cstring>

namespace {

uint8_t Command = 0;  // $8000 bits 0-2 register index
uint8_t Regs[8] = {};  // $8001 R0-R1 CHR 2 KB, R2-R5 CHR 1 KB, R6-R7 PRG 8 KB

void Sync() {
  SetChrBank2k(0x0000, Regs[0]);
  SetChrBank2k(0x0800, Regs[1]);
  for (uint32_t i = 0; i < 4; i++) SetChrBank1k(0x1000 + 0x400 * i, Regs[2 + i]);
  SetPrgBank8k(0x8000, Regs[6]);
  SetPrgBank8k(0xA000, Regs[7]);
}

void Write(uint32_t address, uint8_t value) {
  if ((address & 0x8001) == 0x8000) {
    Command = value & 7;
    return;
  }
  uint8_t index = Command & 7;
  uint8_t data = (index >= 6) ? (value & 0x0F) : (value & 0x3F);
  Regs[index] = (index < 2) ? uint8_t(data >> 1) : data;
  Sync();
}

void Restore(int) { Sync(); }

void Power() {
  SetPrgBank8k(0xC000, 14);
  SetPrgBank8k(0xE000, 15);
  Command = 0;
  std::memset(Regs, 0, sizeof Regs);
  Sync();
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

}  // namespace

void InitMapper206(CartridgeInfo* info) {
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&Command, 1, 0, "CMD");
  AddExState(Regs, 8, 0, "DREG");
}
