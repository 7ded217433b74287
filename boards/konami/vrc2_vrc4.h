// VRC2/VRC4 register model shared by iNES 21, 22, 23 and 25: two 8 KB PRG windows with a
// swap mode, eight 1 KB CHR registers written a nibble at a time, mirroring, and the IRQ
// registers of the VRC-type clock. The boards differ only in how address lines pick a
// register, so each board file decodes the address and calls these with the register found.
// All registers live in the old-style shared state (InesMapperBytes and the IRQ fields).
#pragma once

#include <cstdint>

// InesMapperBytes layout of these boards.
constexpr int kVrc24Mode = 0;      // [0] mode register, bit 1 = PRG swap
constexpr int kVrc24IrqAgain = 1;  // [1] bit 0 of the last IRQ control write
constexpr int kVrc24Chr = 8;       // [8..15] CHR registers 0-7

// A write in 0x8000-0x8FFF: 8 KB bank at 0x8000, or at 0xC000 in swap mode.
void Vrc24_WritePrg0(uint8_t value);
// A write in 0xA000-0xAFFF: 8 KB bank at 0xA000.
void Vrc24_WritePrg1(uint8_t value);
// The mode register: a change of bit 1 exchanges the windows at 0x8000 and 0xC000 at once.
void Vrc24_WriteMode(uint8_t value);
// Mirroring by value AND 3: vertical, horizontal, single low, single high (legacy setters).
void Vrc24_WriteMirroring(uint8_t value);
// CHR register reg (0-7), half 0 (low nibble) or 1 (high), from the value's low 4 bits; the
// bank switched is the register shifted right by shift (1 on iNES 22, else 0).
void Vrc24_WriteChr(int reg, int half, uint8_t value, int shift);
// IRQ registers. clearOnLatch: iNES 23 also drops the IRQ line on the latch writes.
void Vrc24_WriteIrqLatchLow(uint8_t value, bool clearOnLatch);
void Vrc24_WriteIrqLatchHigh(uint8_t value, bool clearOnLatch);
void Vrc24_WriteIrqControl(uint8_t value, int32_t* prescaler);
void Vrc24_WriteIrqAcknowledge();
// iNES 21 and 25: a write in $8000-$FFFF once the board has found the chip's two select lines
// in the address (select bit 0 is the chip's A0, bit 1 its A1): the PRG banks, at $9000 the
// mirroring (select 0) or the mode (the selects set in modeSelects, a bit each; others do
// nothing), at $F000 the IRQ latch low and high, control and acknowledge (selects 0-3), and
// at $B000-$EFFF the CHR register of the block and A1, the nibble A0.
void Vrc24_WriteSelected(uint32_t address, int select, uint8_t value, uint8_t modeSelects,
                         int32_t* prescaler);
// StateRestoreHook extension (InesRestoreHook): the IRQ fields come from the state file and
// are cut to the widths the counter can reach.
void Vrc24_Restore(int version);
