// iNES 164 and 163: a 32 KB PRG bank from two registers in $5000-$5FFF and 8 KB of work RAM;
// iNES 163 also switches the lower pattern table to the second 4 KB from line 128 on.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/ppu/ppu.h"
#include "core/states/state_var.h"

#include <cstring>

namespace {

uint8_t Regs[8] = {};  // R0 $5100 (164) / $5200 (163) PRG high bits, R1 $5000 PRG low nibble
uint8_t Command = 0;   // always 0 (kept for the state record)
uint8_t Wram[8192] = {};
uint32_t Mapper164R0Address = 0x5100;

void Sync() {
  SetPrgBank32k(0x8000, (Regs[0] << 4) | (Regs[1] & 0x0F));
  SetChrBank8k(0);
}

void Write(uint32_t address, uint8_t value) {
  uint32_t a = address & 0x7300;
  if (a == 0x5000) {
    Regs[1] = value;
  } else if (a == Mapper164R0Address) {
    Regs[0] = value;
  }
  Sync();
}

uint8_t ReadWram(uint32_t address) { return Wram[address & 0x1FFF]; }
void WriteWram(uint32_t address, uint8_t value) { Wram[address & 0x1FFF] = value; }

// The game switches the pattern table for the lower half of the screen in the middle of the
// frame; the next register write maps the whole 8 KB again.
void Scanline163() {
  if (CurrentScanline == 127 && (Regs[1] & 0x80)) SetChrBank4k(0x0000, 1);
}

void Restore(int) { Sync(); }

void Power() {
  std::memset(Regs, 0, sizeof Regs);
  Regs[1] = 0xFF;
  Command = 0;
  std::memset(Wram, 0, sizeof Wram);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x4020, 0xFFFF, Write);
  MapReadRange(0x6000, 0x7FFF, ReadWram);
  MapWriteRange(0x6000, 0x7FFF, WriteWram);
  Sync();
}

void Init(CartridgeInfo* info, uint32_t r0Address) {
  Mapper164R0Address = r0Address;
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(Regs, 8, 0, "DREG");
  AddExState(&Command, 1, 0, "CMD");
  // The work RAM is lost after a state load otherwise.
  AddExState(Wram, sizeof Wram, 0, "WRAM");
}

}  // namespace

void InitMapper164(CartridgeInfo* info) { Init(info, 0x5100); }

void InitMapper163(CartridgeInfo* info) {
  Init(info, 0x5200);
  ScanlineHook = Scanline163;
}
