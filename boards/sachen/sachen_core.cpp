// State and helpers shared by the Sachen boards.
#include "boards/sachen/sachen_core.h"

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/states/state_var.h"

uint8_t SachenRegs[8] = {};
uint8_t SachenCmd = 0;
int32_t SachenLayout = 0;
void (*SachenSync)() = nullptr;

void Sachen_Mirroring(uint8_t m) {
  switch (m & 3) {
    case 0:
      SetMirroring(MirrorVertical);
      break;
    case 1:
      SetMirroring(MirrorHorizontal);
      break;
    case 2:
      SetNametableBanks(0, 1, 1, 1);
      break;
    default:
      SetMirroring(MirrorSingleLow);
      break;
  }
}

namespace {

// Every register value is used masked by the synchronisations, so a loaded state cannot
// reach past a table; only the layout and the rule, which a state never holds, pick code.
void Restore(int) {
  if (SachenSync != nullptr) SachenSync();
}

}  // namespace

void Sachen_AddState(uint32_t count, bool withCmd) {
  AddExState(SachenRegs, count, 0, "LATC");
  if (withCmd) AddExState(&SachenCmd, 1, 0, "CMD");
  StateRestoreHook = Restore;
}
