// iNES 41: Caltron 6-in-1: an outer register at $6000-$67FF and an inner CHR register that only the 32 KB games with bit 2 set may use.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"

namespace {

void WriteOuter(uint32_t address, uint8_t) {
  SetInesPrgBank32k(int32_t(address & 7));
  SetInesMirroringInverted(int((address >> 5) & 1));
  InesMapperBytes[0] = uint8_t(address);
  InesMapperBytes[1] = uint8_t((InesMapperBytes[1] & 3) | ((address >> 1) & 0x0C));
  SetInesChrBank8k(InesMapperBytes[1]);
}

void WriteInner(uint32_t address, uint8_t) {
  if (!(InesMapperBytes[0] & 4)) return;
  InesMapperBytes[1] = uint8_t((InesMapperBytes[1] & 0x0C) | (address & 3));
  SetInesChrBank8k(InesMapperBytes[1]);
}

void Reset() { InesMapperBytes[0] = InesMapperBytes[1] = 0; }

}  // namespace

void InitMapper41() {
  SetInesPrgBank32k(0);
  InesResetHook = Reset;
  MapWriteRange(0x6000, 0x67FF, WriteOuter);
  MapWriteRange(0x8000, 0xFFFF, WriteInner);
}
