// iNES 99: the VS UniSystem's bank line is bit 2 of the $4016 strobe write, which still goes on to the controllers.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

WriteHandler PreviousStrobeWrite = nullptr;

void WriteStrobe(uint32_t address, uint8_t value) {
  int32_t bank = (value >> 2) & 1;
  SetInesChrBank8k(bank);
  if (PreviousStrobeWrite != nullptr) PreviousStrobeWrite(address, value);
  SetInesPrgBank8k(0x8000, bank * 4);
}

}  // namespace

// The handler found at $4016 is the controllers' own, installed afresh at every power-on;
// never remember this board's handler as its own predecessor.
void InitMapper99() {
  SetInesPrgBank32k(0);
  WriteHandler previous = QueryWriteHandler(0x4016);
  if (previous != WriteStrobe) PreviousStrobeWrite = previous;
  MapWriteRange(0x4016, 0x4016, WriteStrobe);
}
