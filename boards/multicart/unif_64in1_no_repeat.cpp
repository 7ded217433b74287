// UNIF "64in1NoRepeat": three outer registers at $5000-$5002 and an inner one written
// anywhere in $8000-$FFFF (or at $5003).
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"

namespace {

uint8_t Mapper64in1Regs[4] = {};  // "REGS"
// "LB16" the 16 KB bank at $8000: in the mode that switches only $C000 it keeps the bank an
// earlier mode put there, which the registers alone no longer tell.
uint8_t LowBank = 0;

void Sync() {
  const uint8_t* r = Mapper64in1Regs;
  int32_t b = int32_t(((r[1] << 1) & 0x3F) | ((r[1] >> 6) & 1));
  if (r[0] & 0x80) {
    if (r[1] & 0x80) {
      SetPrgBank32k(0x8000, r[1] & 0x1F);
      LowBank = uint8_t((r[1] & 0x1F) * 2);
    } else {
      SetPrgBank16k(0x8000, b);
      SetPrgBank16k(0xC000, b);
      LowBank = uint8_t(b);
    }
  } else {
    SetPrgBank16k(0x8000, LowBank);  // what it had
    SetPrgBank16k(0xC000, b);
  }
  SetMirroring((r[0] & 0x20) ? MirrorHorizontal : MirrorVertical);
  SetChrBank8k(int32_t((r[2] << 2) | ((r[0] >> 1) & 3)));
}

void WriteLow(uint32_t address, uint8_t value) {
  Mapper64in1Regs[address & 3] = value;
  Sync();
}

void WriteHigh(uint32_t, uint8_t value) {
  Mapper64in1Regs[3] = value;
  Sync();
}

void Restore(int) { Sync(); }

void Power() {
  Mapper64in1Regs[0] = 0x80;
  Mapper64in1Regs[1] = 0x43;
  Mapper64in1Regs[2] = Mapper64in1Regs[3] = 0;
  Sync();
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x5000, 0x5003, WriteLow);
  MapWriteRange(0x8000, 0xFFFF, WriteHigh);
}

}  // namespace

void InitBoard64in1NoRepeat(CartridgeInfo* info) {
  info->power = Power;
  StateRestoreHook = Restore;
  AddExState(Mapper64in1Regs, 4, 0, "REGS");
  AddExState(&LowBank, 1, 0, "LB16");
}
