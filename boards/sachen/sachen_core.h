// Shared pieces of the Sachen boards: one register file, one select register and the same
// save-state records; each board's init picks the synchronisation that turns them into banks.
#pragma once

#include <cstdint>

struct CartridgeInfo;

extern uint8_t SachenRegs[8];  // r0-r7; the single-latch boards use r0 only
extern uint8_t SachenCmd;      // the selected register
extern int32_t SachenLayout;   // 0-3: 8259 layouts A-D
extern void (*SachenSync)();   // the board's synchronisation

// Mirroring from the low 2 bits of m: vertical, horizontal, page 0 from bank 0 with pages
// 1-3 from bank 1, one screen low.
void Sachen_Mirroring(uint8_t m);
// True for the select port of the register-file and 8259 boards: (A AND 0x4101) = 0x4100.
inline bool Sachen_IsSelect(uint32_t address) { return (address & 0x4101) == 0x4100; }
// Registers "LATC" (the first count bytes of SachenRegs) and, when withCmd, "CMD", and makes
// the restore hook re-run SachenSync.
void Sachen_AddState(uint32_t count, bool withCmd);
