// Shared core of the discrete latch boards: one register that keeps the last byte written
// anywhere in a fixed address range; each board only turns that byte into banks.
#pragma once

#include <cstdint>

struct CartridgeInfo;

extern uint8_t LatchValue;  // "LATC" the last byte written into the range
extern uint8_t LatchInitValue;
extern uint16_t LatchWriteFirst;
extern uint16_t LatchWriteLast;
extern void (*LatchSync)();

// Stores the board's settings, makes LatchCore_Power the power callback and
// LatchCore_Restore the state-restore hook, and registers "LATC". A last address of -1
// (as uint16, 0xFFFF) covers the range up to the top of memory.
void LatchCore_Init(CartridgeInfo* info, void (*sync)(), uint8_t initValue, uint16_t first, uint16_t last);
// Latch := its initial value, sync, then PRG reads and the latch's write range.
void LatchCore_Power();
void LatchCore_Write(uint32_t address, uint8_t value);
void LatchCore_Restore(int version);
