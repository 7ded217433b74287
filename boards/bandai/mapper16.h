// The Bandai-style register set of iNES 16, shared with iNES 153 and 157: eight 1 KB CHR
// banks, one 16 KB PRG bank, mirroring and a 16-bit down-counting cycle IRQ.
#pragma once

#include <cstdint>

// A write by A AND 0x0F: 0-7 CHR, 8 PRG, 9 mirroring, 0x0A IRQ enable and reload,
// 0x0B / 0x0C latch low / high.
void Mapper16Write(uint32_t address, uint8_t value);
// The counter rule: while enabled, counter -= cycles; below 0 the IRQ, then disabled at 0xFFFF.
void Mapper16IrqClock(int cycles);
// Cuts a restored counter and latch to the 16 bits the board holds.
void Mapper16RestoreCounter();
