// Sachen 8259 boards A-D (iNES 141, 138, 139, 137): eight registers behind a select port;
// the four boards differ only in how the CHR registers become banks.
#include "boards/board_inits.h"
#include "boards/sachen/sachen_core.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

namespace {

void SyncChr() {
  const uint8_t* r = SachenRegs;
  for (int i = 0; i < 4; i++) {
    if (SachenLayout == 3) {
      int f = r[i] & 7;
      if (i == 1) f |= (r[4] & 1) << 4;
      if (i == 2) f |= (r[4] & 2) << 3;
      if (i == 3) f |= ((r[4] & 4) << 2) | ((r[6] & 1) << 3);
      SetChrBank1k(0x400 * i, f);
      continue;
    }
    int k = (r[7] & 1) ? r[0] : r[i];
    int e = (k & 7) | ((r[4] & 7) << 3);
    switch (SachenLayout) {
      case 0:
        SetChrBank2k(0x800 * i, (e << 1) | (i & 1));
        break;
      case 1:
        SetChrBank2k(0x800 * i, e);
        break;
      default:
        SetChrBank2k(0x800 * i, (e << 2) | (i & 3));
        break;
    }
  }
  if (SachenLayout == 3) SetChrBank4k(0x1000, -1);
}

void Sync() {
  SetPrgBank32k(0x8000, SachenRegs[5] & 7);
  // CHR RAM boards switch only PRG and mirroring.
  if (ChrRamBuffer == nullptr) SyncChr();
  if (SachenRegs[7] & 1)
    SetMirroring(MirrorVertical);
  else
    Sachen_Mirroring(uint8_t(SachenRegs[7] >> 1));
}

void Write(uint32_t address, uint8_t value) {
  if (Sachen_IsSelect(address))
    SachenCmd = value;
  else
    SachenRegs[SachenCmd & 7] = value;
  Sync();
}

void Power() {
  SachenCmd = 0;
  for (uint8_t& r : SachenRegs) r = 0;
  SetChrBank8k(0);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x4100, 0x7FFF, Write);
  Sync();
}

void Init8259(CartridgeInfo* info, int layout) {
  SachenLayout = layout;
  info->power = Power;
  SachenSync = Sync;
  Sachen_AddState(8, true);
}

}  // namespace

void InitBoardSachen8259A(CartridgeInfo* info) { Init8259(info, 0); }
void InitBoardSachen8259B(CartridgeInfo* info) { Init8259(info, 1); }
void InitBoardSachen8259C(CartridgeInfo* info) { Init8259(info, 2); }
void InitBoardSachen8259D(CartridgeInfo* info) { Init8259(info, 3); }
