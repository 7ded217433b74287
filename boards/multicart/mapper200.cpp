// iNES 200: multicart whose register is the write address; one 16 KB bank at both halves.
#include "boards/board_inits.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t) {
  int32_t bank = int32_t(address & 7);
  SetInesPrgBank16k(0x8000, bank);
  SetInesPrgBank16k(0xC000, bank);
  SetInesChrBank8k(bank);
  SetInesMirroringInverted(int((address >> 3) & 1));
}

}  // namespace

void InitMapper200() { MapWriteRange(0x8000, 0xFFFF, Write); }
