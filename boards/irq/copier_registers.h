// The registers iNES 6 and iNES 17 (two models of one copier) share: the one-screen and
// mirroring bits at $42FE/$42FF and a 16-bit cycle counter at $4501-$4503 that counts up and
// raises the IRQ when it passes 0xFFFF.
#pragma once

#include <cstdint>

// A write to $42FE, $42FF or $4501-$4503: true when it was one of them.
bool WriteCopierRegister(uint32_t address, uint8_t value);
// The CPU-cycle hook: while enabled the counter climbs; past 0xFFFF the IRQ comes, the
// counter returns to 0 and stops until $4503 enables it again.
void ClockCopierIrq(int cycles);
