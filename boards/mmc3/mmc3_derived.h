// Pieces shared by the boards built on the MMC3 core: the scrambled command-index tables,
// the record of the outer registers, and extra CHR RAM mapped as CHR chip 16.
#pragma once

#include <cstdint>

struct CartridgeInfo;

// Command bits 0-2 as the scrambled boards wire them to the chip (bits 6-7 pass through
// unless a board says otherwise).
extern const uint8_t Mmc3ScrambleA[8];     // iNES 114, 182, UNIF H2288
extern const uint8_t Mmc3ScrambleB[8];     // iNES 215
extern const uint8_t Mmc3ScrambleC[8];     // iNES 217
extern const uint8_t Mmc3Scramble8237[8];  // UNIF 8237

// CHR chip number of a board's extra CHR RAM (chip 0 is the ROM).
constexpr int kMmc3ChrRamChip = 16;

// Registers the first count bytes of Mmc3ExtraRegs as "EXPR" and clears all eight, so a
// board never starts with the outer registers of the game played before it.
void Mmc3Derived_AddOuterRegs(int count);
// Zeroes the eight outer registers (power of the boards whose outer registers start clear).
void Mmc3Derived_ClearOuterRegs();
// Allocates size bytes of extra CHR RAM as Mmc3ChrRam (the core zeroes it at power and
// frees it at close), registers it as CHR chip 16 and saves it as "CHRR". When the loader's
// own CHR RAM already holds "CHRR" (an image without CHR ROM), the board's RAM is saved as
// "CHRX" instead, so that neither record shadows the other on a state load. A board that
// names its own tag gets that one whatever the loader made.
void Mmc3Derived_AddChrRam(uint32_t size, const char* tag = nullptr);
// iNES 198 and 199: 4 KB of extra WRAM as PRG chip 16, saved as "WRTW" (its four
// characters differ from the core's "WRAM", which a state could not tell apart). Replaces
// the power callback (the core's power, then the RAM at $5000-$5FFF) and the close callback
// (the RAM freed, then the core's close).
void Mmc3Derived_AddExtraWram(CartridgeInfo* info);
