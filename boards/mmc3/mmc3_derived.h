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

// iNES 215 and 217: outer registers E0 ($5000), E1 ($5001) and E2 ($5007). While E2 is 0 the
// MMC3's own ports answer at $8000-$FFFF; otherwise the board's scrambled ports do, where a
// command byte (its register index through the board's table) arms the data port for one
// byte.
// The MMC3 core with 256 KB PRG and CHR, the board's wraps and power, the outer registers
// E0-E2 and the armed flag ("CMDIN").
void Mmc3Scrambled_Init(CartridgeInfo* info, void (*prgWrap)(uint32_t address, uint8_t bank),
                        void (*chrWrap)(uint32_t address, uint8_t bank), void (*power)());
// E0 = 0, E1 = 0xFF, E2 = e2, the data port not armed, the MMC3 power; then outer takes
// $5000-$7FFF and ports $8000-$FFFF.
void Mmc3Scrambled_Power(uint8_t e2, void (*outer)(uint32_t address, uint8_t value),
                         void (*ports)(uint32_t address, uint8_t value));
// While E2 is 0, hands the write to the MMC3's own ports and gives true.
bool Mmc3Scrambled_PlainPorts(uint32_t address, uint8_t value);
// The command port: bits 6-7 as written, bits 0-2 through table; arms the data port.
void Mmc3Scrambled_Command(const uint8_t table[8], uint8_t value);
// The data port: the byte goes to the register of the last command, once per command.
void Mmc3Scrambled_Data(uint8_t value);
