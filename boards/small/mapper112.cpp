// iNES 112: command/data bank registers at exactly $8000/$A000, mirroring at $E000, 8 KB WRAM.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/states/save_state.h"
#include "core/states/state_var.h"

#include <cstring>

namespace {

constexpr int kWramChip = 16;
constexpr uint32_t kWramSize = 8192;

uint8_t Command = 0;    // $8000 register index (bits 0-2)
uint8_t Mirroring = 0;  // $E000 bit 0: 0 vertical, 1 horizontal
uint8_t Regs[8] = {};   // $A000 R0-R1 PRG 8 KB, R2-R3 CHR 2 KB (as 1 KB numbers), R4-R7 CHR 1 KB
uint8_t* Wram = nullptr;
// "SYNC" 1 once a register write mapped the banks: until then the loader's banks and
// mirroring stand, and a restore must leave them so.
uint8_t Synced = 0;

void Sync() {
  Synced = 1;
  SetMirroring((Mirroring & 1) ^ 1);
  SetPrgBank8k(0x8000, Regs[0]);
  SetPrgBank8k(0xA000, Regs[1]);
  SetChrBank2k(0x0000, Regs[2] >> 1);
  SetChrBank2k(0x0800, Regs[3] >> 1);
  for (uint32_t i = 0; i < 4; i++) SetChrBank1k(0x1000 + 0x400 * i, Regs[4 + i]);
}

// Only the exact addresses decode: the board ignores the mirrors ($8001, $A001, ...).
void Write(uint32_t address, uint8_t value) {
  switch (address) {
    case 0x8000:
      Command = value & 7;
      break;
    case 0xA000:
      Regs[Command & 7] = value;
      Sync();
      break;
    case 0xE000:
      Mirroring = value & 1;
      Sync();
      break;
    default:
      break;
  }
}

// States without the "SYNC" record were always mapped from the registers.
void Restore(int) {
  if (Synced || !StateRecordLoaded(&Synced)) {
    Sync();
  }
}

void Power() {
  SetPrgBank16k(0xC000, -1);
  SetPrgBank8kFromChip(kWramChip, 0x6000, 0);
  MapReadRange(0x6000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x6000, 0x7FFF, WriteCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

void Close() {
  FreeMemory(Wram);
  Wram = nullptr;
}

}  // namespace

void InitMapper112(CartridgeInfo* info) {
  Command = 0;
  Mirroring = 0;
  Synced = 0;
  std::memset(Regs, 0, sizeof Regs);
  Wram = static_cast<uint8_t*>(AllocateOrExit(kWramSize));
  std::memset(Wram, 0, kWramSize);
  RegisterPrgChip(kWramChip, Wram, kWramSize, 1);
  info->power = Power;
  info->close = Close;
  StateRestoreHook = Restore;
  AddExState(&Command, 1, 0, "CMD");
  AddExState(&Mirroring, 1, 0, "MIRR");
  AddExState(Regs, 8, 0, "REGS");
  AddExState(Wram, kWramSize, 0, "WRAM");
  AddExState(&Synced, 1, 0, "SYNC");
}
