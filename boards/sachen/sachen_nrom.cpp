// Sachen SA-NROM (iNES 143): fixed banks and a protection port at $4100-$5FFF that reads
// back the inverted low address bits. It has no registers and saves nothing.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// No side effects, so a debugger's look equals the game's read.
uint8_t Read(uint32_t address) {
  if ((address & 0x4100) == 0x4100) return uint8_t((Cpu.dataBus & 0xC0) | (~address & 0x3F));
  return Cpu.dataBus;
}

void Power() {
  SetPrgBank16k(0x8000, 0);
  SetPrgBank16k(0xC000, 1);
  SetChrBank8k(0);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapReadRange(0x4100, 0x5FFF, Read);
}

}  // namespace

void InitBoardSANROM(CartridgeInfo* info) { info->power = Power; }
