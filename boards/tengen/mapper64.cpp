// iNES 64 (Tengen RAMBO-1): the shared register set with plain 1 KB CHR switches and
// mirroring from $A000.
#include "boards/board_inits.h"
#include "boards/tengen/mapper64_core.h"
#include "core/cartridge/cartridge.h"

namespace {

void ApplyMirroring() { SetMirroring(Mapper64.mirror ? MirrorHorizontal : MirrorVertical); }

void Restore(int) {
  ClampMapper64();
  SyncMapper64();
  ApplyMirroring();
}

}  // namespace

void InitMapper64() {
  StartMapper64Core(SetChrBank1k, ApplyMirroring, Restore);
  SetMirroring(MirrorVertical);
  SyncMapper64();
}
