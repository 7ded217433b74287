// iNES 46: Rumble Station style: outer bits at $6000-$7FFF, inner bits at $8000-$FFFF.
#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"

namespace {

// Both registers feed both bank numbers, the outer one giving the high bits, so each write handler
// stores its byte and has Apply recompute PRG and CHR together.
void Apply() {
  uint32_t r0 = InesMapperBytes[0], r1 = InesMapperBytes[1];
  // r0 = 0x23 and r1 = 0x51 give PRG 6 | 1 = 7 and CHR 5 | 16 = 21.
  SetInesPrgBank32k(int32_t(((r0 << 1) & 0x1E) | (r1 & 1)));
  SetInesChrBank8k(int32_t(((r1 >> 4) & 7) | ((r0 >> 4) << 3)));
}

void WriteOuter(uint32_t, uint8_t value) {
  InesMapperBytes[0] = value;
  Apply();
}

void WriteInner(uint32_t, uint8_t value) {
  InesMapperBytes[1] = value;
  Apply();
}

}  // namespace

void InitMapper46() {
  SetInesMirroringInverted(0);
  SetInesPrgBank32k(0);
  MapWriteRange(0x6000, 0x7FFF, WriteOuter);
  MapWriteRange(0x8000, 0xFFFF, WriteInner);
}
