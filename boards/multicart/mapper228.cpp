// iNES 228: multicart with the game in the address and two CHR bits in the value; chip 3 of the board does not exist, so its numbers fold onto chip 2.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"

namespace {

void Write(uint32_t address, uint8_t value) {
  SetInesMirroringInverted(int((address >> 13) & 1));
  int32_t x = int32_t((address >> 7) & 0x3F);
  if ((x & 0x30) == 0x30) x -= 0x10;
  int32_t bank = 2 * x + int32_t(((address >> 6) & 1) & ((address >> 5) & 1));
  SetInesPrgBank16k(0x8000, bank);
  SetInesPrgBank16k(0xC000, (address & 0x20) ? bank : bank + 1);
  SetInesChrBank8k(int32_t(((address & 0x0F) << 2) | (value & 3u)));
}

void Reset() { Write(0, 0); }

}  // namespace

void InitMapper228() {
  Reset();
  InesResetHook = Reset;
  MapWriteRange(0x8000, 0xFFFF, Write);
}
