// iNES 234: multicart whose registers sit in the last ROM page and take reads as well as writes (the menu reads them to select a game); the outer register locks once set.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"

namespace {

void Apply() {
  uint32_t r0 = InesMapperBytes[0], r1 = InesMapperBytes[1];
  if (r0 & 0x40) {
    SetInesPrgBank32k(int32_t((r0 & 0x0E) | (r1 & 1)));
    SetInesChrBank8k(int32_t(((r0 & 0x0E) << 2) | ((r1 >> 4) & 7)));
  } else {
    SetInesPrgBank32k(int32_t(r0 & 0x0F));
    SetInesChrBank8k(int32_t(((r0 & 0x0F) << 2) | ((r1 >> 4) & 3)));
  }
}

void Store(uint32_t address, uint8_t value) {
  uint32_t a = address & 0xFFFF;
  if (a >= 0xFF80 && a <= 0xFF9F) {
    if (InesMapperBytes[0] != 0) return;
    InesMapperBytes[0] = value;
    SetInesMirroringInverted((value >> 7) & 1);
  } else if (a >= 0xFFE8 && a <= 0xFFF7) {
    InesMapperBytes[1] = value;
  } else {
    return;
  }
  Apply();
}

void Write(uint32_t address, uint8_t value) { Store(address, value); }

// A debugger's look must not latch anything.
uint8_t Read(uint32_t address) {
  uint8_t value = ReadCpuPage(address);
  if (!PeekMode) Store(address, value);
  return value;
}

void Restore(int) {
  Apply();
  SetInesMirroringInverted((InesMapperBytes[0] >> 7) & 1);
}

void Reset() {
  InesMapperBytes[0] = InesMapperBytes[1] = 0;
  Apply();
  SetInesMirroringInverted(0);
}

}  // namespace

void InitMapper234() {
  MapReadRange(0x6000, 0x7FFF, ReadOpenBus);
  MapWriteRange(0x6000, 0x7FFF, IgnoreWrite);
  Reset();
  InesResetHook = Reset;
  StateRestoreHook = Restore;
  MapReadRange(0xFF80, 0xFF9F, Read);
  MapReadRange(0xFFE8, 0xFFF7, Read);
  MapWriteRange(0xFF80, 0xFF9F, Write);
  MapWriteRange(0xFFE8, 0xFFF7, Write);
}
