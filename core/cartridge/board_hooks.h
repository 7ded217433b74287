// Global hooks through which the core calls the loaded board back; null when unused.
// All are cleared when a game is loaded; a close leaves them set until the next load.
// CpuCycleHook lives with the processor (cpu/cpu.h).
#pragma once

#include <cstdint>

extern void (*StateRestoreHook)(int version);   // after a state was read
extern void (*ScanlineHook)();                  // once per rendered line while rendering
extern void (*PpuAddressHook)(uint32_t address);  // with each picture-unit fetch address
extern void (*SpriteFetchHook)();               // after each line's sprite fetch

// Clears the board hooks above and CpuCycleHook (game load).
void ClearBoardHooks();
