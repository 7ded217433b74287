// iNES 185 and 181: CNROM-like copy protection; only the right latch values enable CHR, any
// other shows a blank pattern table (all bytes 0xFF).
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/states/state_var.h"

#include <cstring>

namespace {

constexpr int kBlankChip = 16;

uint8_t Mapper185Latch = 0;  // the last byte written to $8000-$FFFF
uint8_t* BlankChr = nullptr;
bool Mapper185Is181 = false;

void SyncChr() {
  bool enabled = Mapper185Is181 ? (Mapper185Latch & 1) == 0
                                : ((Mapper185Latch & 3) != 0 && Mapper185Latch != 0x13);
  SetChrBank8kFromChip(enabled ? 0 : kBlankChip, 0, 0);
}

void Write(uint32_t, uint8_t value) {
  Mapper185Latch = value;
  SyncChr();
}

void Restore(int) { SyncChr(); }

void Power() {
  Mapper185Latch = 0;
  SyncChr();
  SetPrgBank16k(0x8000, 0);
  SetPrgBank16k(0xC000, -1);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, Write);
}

void Close() {
  FreeMemory(BlankChr);
  BlankChr = nullptr;
}

void Init(CartridgeInfo* info, bool is181) {
  Mapper185Is181 = is181;
  BlankChr = static_cast<uint8_t*>(AllocateOrExit(8192));
  std::memset(BlankChr, 0xFF, 8192);
  RegisterChrChip(kBlankChip, BlankChr, 8192, 0);
  info->power = Power;
  info->close = Close;
  StateRestoreHook = Restore;
  AddExState(&Mapper185Latch, 1, 0, "DREG");
}

}  // namespace

void InitMapper185(CartridgeInfo* info) { Init(info, false); }
void InitMapper181(CartridgeInfo* info) { Init(info, true); }
