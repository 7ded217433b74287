// iNES 88 and 154: command/data bank registers; the 1 KB CHR banks live in the upper 64 KB;
// iNES 154 also picks the one-screen page with the command byte.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

#include <cstring>

namespace {

uint8_t Command = 0;     // $8000 bits 0-2 register index
uint8_t Mirroring = 0;   // $8000 bits 6-7 (iNES 154: bit 6 one-screen page)
uint8_t Regs[8] = {};    // $8001 R0-R1 CHR 2 KB, R2-R5 CHR 1 KB, R6-R7 PRG 8 KB
bool Mapper88Is154 = false;

void SyncMirroring() {
  if (Mapper88Is154) SetMirroring(MirrorSingleLow + (Mirroring & 1));
}

void Sync() {
  SetChrBank2k(0x0000, Regs[0] >> 1);
  SetChrBank2k(0x0800, Regs[1] >> 1);
  for (uint32_t i = 0; i < 4; i++) SetChrBank1k(0x1000 + 0x400 * i, Regs[2 + i] | 0x40);
  SetPrgBank8k(0x8000, Regs[6]);
  SetPrgBank8k(0xA000, Regs[7]);
}

void Write(uint32_t address, uint8_t value) {
  if ((address & 0x8001) == 0x8000) {
    Command = value & 7;
    Mirroring = (value >> 6) & 3;
    SyncMirroring();
  } else {
    Regs[Command & 7] = value;
    Sync();
  }
}

void Restore(int) {
  Sync();
  SyncMirroring();
}

void Power() {
  SetPrgBank16k(0xC000, -1);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

void Init(CartridgeInfo* info, bool is154) {
  Mapper88Is154 = is154;
  Command = 0;
  Mirroring = 0;
  std::memset(Regs, 0, sizeof Regs);
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(&Command, 1, 0, "CMD");
  AddExState(&Mirroring, 1, 0, "MIRR");
  AddExState(Regs, 8, 0, "REGS");
}

}  // namespace

void InitMapper88(CartridgeInfo* info) { Init(info, false); }
void InitMapper154(CartridgeInfo* info) { Init(info, true); }
