// iNES 186: registers at $4200-$43FF, 2816 bytes of RAM at $4400-$4EFF and a 32384-byte WRAM
// switched in 8 KB banks at $6000.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/states/state_var.h"

#include <cstring>

namespace {

constexpr int kWramChip = 16;
constexpr uint32_t kWramSize = 32384;  // not 32 KB: its 8 KB bank mask is therefore 2
constexpr uint32_t kSwramSize = 0x4F00 - 0x4400;

uint8_t Regs[4] = {};  // $4200 bits 6-7 WRAM bank, $4201 PRG 16 KB at $8000, $4202-$4203
uint8_t Swram[kSwramSize] = {};
uint8_t* Wram = nullptr;

void Sync() {
  SetPrgBank8kFromChip(kWramChip, 0x6000, Regs[0] >> 6);
  SetPrgBank16k(0x8000, Regs[1]);
  SetPrgBank16k(0xC000, 0);
}

void WriteReg(uint32_t address, uint8_t value) {
  Regs[address & 3] = value;
  Sync();
}

uint8_t ReadReg(uint32_t address) {
  switch (address) {
    case 0x4200:
    case 0x4201:
    case 0x4203:
      return 0x00;
    case 0x4202:
      return 0x40;
    default:
      return 0xFF;
  }
}

uint8_t ReadSwram(uint32_t address) { return Swram[address - 0x4400]; }
void WriteSwram(uint32_t address, uint8_t value) { Swram[address - 0x4400] = value; }

void Restore(int) { Sync(); }

void Power() {
  SetChrBank8k(0);
  MapReadRange(0x4200, 0x43FF, ReadReg);
  MapWriteRange(0x4200, 0x43FF, WriteReg);
  MapReadRange(0x4400, 0x4EFF, ReadSwram);
  MapWriteRange(0x4400, 0x4EFF, WriteSwram);
  MapReadRange(0x6000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x6000, 0xFFFF, WriteCpuPage);
  Regs[0] = Regs[1] = Regs[2] = Regs[3];
  Sync();
}

void Close() {
  FreeMemory(Wram);
  Wram = nullptr;
}

}  // namespace

void InitMapper186(CartridgeInfo* info) {
  std::memset(Regs, 0, sizeof Regs);
  std::memset(Swram, 0, sizeof Swram);
  Wram = static_cast<uint8_t*>(AllocateOrExit(kWramSize));
  std::memset(Wram, 0, kWramSize);
  RegisterPrgChip(kWramChip, Wram, kWramSize, 1);
  info->power = Power;
  info->close = Close;
  StateRestoreHook = Restore;
  AddExState(Regs, 4, 0, "DREG");
  AddExState(Swram, kSwramSize, 0, "SWRAM");
  AddExState(Wram, kWramSize, 0, "WRAM");
}
