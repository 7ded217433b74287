// MMC1 core: the serial-port bank-switching chip shared by every MMC1 board. A board's init
// only calls Mmc1Core_Init with its sizes; iNES 105 takes over the PRG and CHR mapping
// through the two hooks.
#pragma once

#include <cstdint>

struct CartridgeInfo;

extern uint8_t Mmc1Regs[4];         // "DREG" $8000 control, $A000 CHR 0, $C000 CHR 1, $E000 PRG
extern uint8_t Mmc1Shift;           // bits collected so far, lowest first
extern uint8_t Mmc1ShiftCount;      // 0-4
extern uint64_t Mmc1LastResetTime;  // "LRST" CPU time of the last write with bit 7 set
extern uint8_t Mmc1WramFlags;       // bit 0 WRAM, bit 1 battery, bit 2 16 KB (two pages)
extern int32_t Mmc1WramAlwaysOn;    // the WRAM ignores PRG bit 4 (iNES 155)
extern uint8_t* Mmc1Wram;           // "WRAM", PRG chip 16; null without
extern uint8_t* Mmc1ChrRam;         // "CHRR" own 8 KB CHR RAM, CHR chip 0; null without
extern void (*Mmc1ChrHook)(uint32_t address, uint8_t value);  // replaces CHR mapping
extern void (*Mmc1PrgHook)(uint32_t address, uint8_t bank);   // replaces PRG mapping

constexpr uint8_t Mmc1HasWram = 1;
constexpr uint8_t Mmc1WramBattery = 2;
constexpr uint8_t Mmc1Wram16k = 4;

// Fills the callbacks, allocates the WRAM (and the CHR RAM when chrKb is 0 and the loader
// made none), sets the battery area and registers the board's records.
void Mmc1Core_Init(CartridgeInfo* info, int prgKb, int chrKb, int wramKb, int battery);
// Handlers over $6000-$FFFF, WRAM cleared unless the battery keeps it, registers reset.
void Mmc1Core_Power();
// Power-up register values (control 0x1F, the rest 0) and all three syncs.
void Mmc1Core_ResetRegs();
void Mmc1Core_Restore(int version);
void Mmc1Core_Close();
void Mmc1Core_Write(uint32_t address, uint8_t value);
uint8_t Mmc1Core_ReadWram(uint32_t address);
void Mmc1Core_WriteWram(uint32_t address, uint8_t value);
// The syncs map what the registers say (the PRG sync is also iNES 105's when its mode
// bit asks for the chip's own banking).
void Mmc1Core_SyncMirroring();
void Mmc1Core_SyncChr();
void Mmc1Core_SyncPrg();
