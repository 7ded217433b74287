// Global board hooks.
#include "core/cartridge/board_hooks.h"

#include "cpu/cpu.h"

// Holds four board callbacks, null from program start, and resets them together with CpuCycleHook
// in one call to ClearBoardHooks.
void (*StateRestoreHook)(int version) = nullptr;
void (*ScanlineHook)() = nullptr;
void (*PpuAddressHook)(uint32_t address) = nullptr;
void (*SpriteFetchHook)() = nullptr;

void ClearBoardHooks() {
  StateRestoreHook = nullptr;
  ScanlineHook = nullptr;
  PpuAddressHook = nullptr;
  SpriteFetchHook = nullptr;
  CpuCycleHook = nullptr;
}
