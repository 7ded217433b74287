// Sachen single-latch boards: SA-016-1M (iNES 146), SA-72007 (145), SA-72008 (133) latch
// writes to $4100-$5FFF with address bit 8 set; SA-0036 (149) and SA-0037 (148) latch any
// write to $8000-$FFFF. Three wirings turn the latch into a 32 KB PRG and an 8 KB CHR bank.
#include "boards/board_inits.h"
#include "boards/sachen/sachen_core.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void RuleX() {
  SetPrgBank32k(0x8000, (SachenRegs[0] >> 3) & 1);
  SetChrBank8k(SachenRegs[0] & 7);
}

void RuleY() {
  SetPrgBank32k(0x8000, 0);
  SetChrBank8k(SachenRegs[0] >> 7);
}

void RuleZ() {
  SetPrgBank32k(0x8000, (SachenRegs[0] >> 2) & 1);
  SetChrBank8k(SachenRegs[0] & 3);
}

void Latch(uint8_t value) {
  SachenRegs[0] = value;
  SachenSync();
}

void WriteLow(uint32_t address, uint8_t value) {
  if (address & 0x100) Latch(value);
}

void WriteHigh(uint32_t, uint8_t value) { Latch(value); }

bool LatchHigh = false;

void Power() {
  SachenRegs[0] = 0;
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  if (LatchHigh)
    MapWriteRange(0x8000, 0xFFFF, WriteHigh);
  else
    MapWriteRange(0x4100, 0x5FFF, WriteLow);
  SachenSync();
}

void InitLatch(CartridgeInfo* info, void (*rule)(), bool high) {
  LatchHigh = high;
  info->power = Power;
  SachenSync = rule;
  Sachen_AddState(1, false);
}

}  // namespace

void InitBoardSA0161M(CartridgeInfo* info) { InitLatch(info, RuleX, false); }
void InitBoardSA72007(CartridgeInfo* info) { InitLatch(info, RuleY, false); }
void InitBoardSA72008(CartridgeInfo* info) { InitLatch(info, RuleZ, false); }
void InitBoardSA0036(CartridgeInfo* info) { InitLatch(info, RuleY, true); }
void InitBoardSA0037(CartridgeInfo* info) { InitLatch(info, RuleX, true); }
