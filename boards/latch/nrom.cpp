// NROM: PRG and CHR ROM with no register at all (iNES 0).
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"

// A 16 KB image shows at both 0x8000 and 0xC000; writes to ROM stay ignored.
static void PowerNrom() {
  SetPrgBank16k(0x8000, 0);
  SetPrgBank16k(0xC000, -1);
  SetChrBank8k(0);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
}

void InitBoardNROM(CartridgeInfo* info) { info->power = PowerNrom; }
