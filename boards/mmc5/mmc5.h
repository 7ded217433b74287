// MMC5: four PRG modes mixing ROM and up to 32 KB of WRAM in 8 KB steps, two CHR register
// sets (sprites and background), 1 KB of ExRAM (name table, extended attributes or split
// screen source), a fill-mode name table, the 8 x 8 multiplier and the line-counter IRQ.
// The picture unit reads the values declared in core/ppu/ppu.h; this board fills them.
#pragma once

#include <cstdint>

struct CartridgeInfo;

// Registers (the save-state tag in quotes; the others are not saved).
extern uint8_t Mmc5PrgMode;         // $5100, bits 0-1
extern uint8_t Mmc5ChrMode;         // $5101, bits 0-1
extern uint8_t Mmc5WramProtect[2];  // "WRME" $5102, $5103
extern uint8_t Mmc5ExRamModeReg;    // "CHRM" $5104 (whole byte)
extern uint8_t Mmc5NtMapping;       // "NTAM" $5105, 2 bits per name-table page
extern uint8_t Mmc5FillTile;        // "NTFL" $5106
extern uint8_t Mmc5FillAttr;        // "ATFL" $5107
extern uint8_t Mmc5WramPageReg;     // "WRMP" $5113
extern uint8_t Mmc5PrgBanks[4];     // "PRGB" $5114-$5117: bit 7 set = ROM, clear = WRAM
extern uint8_t Mmc5ChrBanksA[8];    // "CHRA" $5120-$5127, sprites
extern uint8_t Mmc5ChrBanksB[4];    // "CHRB" $5128-$512B, background
extern uint8_t Mmc5LastChrSet;      // "ABMD" 0 after a set-A write, 1 after a set-B write
extern uint8_t Mmc5IrqLine;         // "IRQS" $5203
extern uint8_t Mmc5IrqEnable;       // "IRQE" $5204 AND 0x80
extern uint8_t Mmc5MulA;            // $5205
extern uint8_t Mmc5MulB;            // $5206
extern uint8_t Mmc5LineCounter;     // lines counted since the last line 240
extern uint8_t Mmc5IrqStatus;       // bit 7 IRQ pending, bit 6 in frame

// Buffers: WRAM ("WRAM", PRG chip 16), ExRAM is Mmc5ExRam of core/ppu/ppu.h ("ERAM").
extern uint8_t* Mmc5Wram;
extern uint32_t Mmc5WramSize;         // bytes
extern uint8_t* Mmc5FillBuffer;       // 960 bytes of fill tile, 64 of fill attribute
extern uint8_t Mmc5WramPageTable[8];  // 3-bit WRAM page -> 8 KB WRAM bank; 0xFF = none
extern uint8_t Mmc5PageIsRom[4];      // $8000, $A000, $C000, $E000
extern uint8_t Mmc5PageMapped[5];     // $6000 - $E000: 0 = open bus, writes dropped

constexpr int kMmc5WramChip = 16;

// Load: WRAM of wramKb (0, 8, 16 or 32), buffers, records, callbacks and the sound set-up.
void Mmc5Core_Init(CartridgeInfo* info, int wramKb, int battery);
void Mmc5Core_Power();
// After a state load and at the end of power: every mapping from the registers.
void Mmc5Core_Restore(int version);
// Game close: frees WRAM, ExRAM and the fill buffer and gives the picture unit "no MMC5".
void Mmc5Core_Close();
// The picture unit's line counter clock (Mmc5ScanlineClock): lines 0-239, then 240.
void Mmc5Core_ClockScanline(int line);

void Mmc5Core_WriteReg(uint32_t address, uint8_t value);  // $4020-$5BFF
uint8_t Mmc5Core_ReadReg(uint32_t address);
void Mmc5Core_WriteExRam(uint32_t address, uint8_t value);  // $5C00-$5FFF
uint8_t Mmc5Core_ReadExRam(uint32_t address);
void Mmc5Core_WritePrg(uint32_t address, uint8_t value);  // $6000-$FFFF
uint8_t Mmc5Core_ReadPrg(uint32_t address);

// Mapping from the registers (boards/mmc5/mmc5_mapping.cpp). Every register may come from a state
// file: each mapping masks what it indexes with.
void Mmc5Core_SyncPrg();                         // by Mmc5PrgMode, $8000-$FFFF
void Mmc5Core_MapWramPage(int page, uint8_t n);  // page index 0 $6000 ... 4 $E000
void Mmc5Core_SyncChrA();                        // ordinary pages and Mmc5SpritePages
void Mmc5Core_SyncChrB();                        // ordinary pages and Mmc5BackgroundPages
void Mmc5Core_SyncChrBoth();                     // the set written last mapped last
void Mmc5Core_SyncNametables();                  // from Mmc5NtMapping
void Mmc5Core_FillTiles();                       // fill buffer bytes 0-959
void Mmc5Core_FillAttributes();                  // fill buffer bytes 960-1023
void Mmc5Core_BuildWramPageTable(int units);     // units of 8 KB: 0, 1, 2 or 4

// iNES 5: the WRAM size of the game (KB) by its CRC-32; 8 when the game is not listed.
int Mapper5_WramKbByCrc(uint32_t crc32);
