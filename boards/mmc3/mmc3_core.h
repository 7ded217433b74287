// MMC3 core: command/data bank registers and the scanline IRQ counter, shared by iNES 4,
// the UNIF TxROM boards and the boards derived from the chip. Every PRG, CHR and mirroring
// change passes through a replaceable wrap, so a derived board only changes how a bank
// number becomes a mapping.
#pragma once

#include <cstdint>

struct CartridgeInfo;

extern uint8_t Mmc3BankRegs[8];   // "REGS" R0-R7 loaded through $8001
extern uint8_t Mmc3Command;       // "CMD"  $8000 bits 0-2 register, 6 PRG swap, 7 CHR swap
extern uint8_t Mmc3Mirroring;     // "A000" last value handed to the mirroring wrap
extern uint8_t Mmc3WramControl;   // "A001" stored only: the WRAM is never disabled
extern uint8_t Mmc3IrqReload;     // "IRQR" $C001 reload at the next clock
extern uint8_t Mmc3IrqCounter;    // "IRQC"
extern uint8_t Mmc3IrqLatch;      // "IRQL" $C000
extern uint8_t Mmc3IrqEnable;     // "IRQA" $E001 sets, $E000 clears
extern uint8_t Mmc3ExtraRegs[8];  // outer registers of derived boards ("EXPR", theirs)

extern void (*Mmc3PrgWrap)(uint32_t address, uint8_t bank);  // every 8 KB PRG mapping
extern void (*Mmc3ChrWrap)(uint32_t address, uint8_t bank);  // every 1 KB CHR mapping
extern void (*Mmc3MirrorWrap)(uint8_t value);                // $A000 and restore; null: ignored

extern uint8_t* Mmc3Wram;      // "WRAM"
extern uint32_t Mmc3WramSize;  // bytes
extern uint8_t Mmc3WramFlags;  // bit 0 WRAM, bit 1 battery
extern uint8_t* Mmc3ChrRam;    // extra CHR RAM of a derived board, cleared at power
extern uint32_t Mmc3ChrRamSize;

// Wraps, WRAM, battery area, records, callbacks, the scanline hook chosen by CRC and the
// restore hook. Derived boards call it first, then replace what they change.
void Mmc3Core_Init(CartridgeInfo* info, int prgKb, int chrKb, int wramKb, int battery);
void Mmc3Core_Power();
// Banks and IRQ to their defaults; the reload flag, mirroring and a pending IRQ stay.
void Mmc3Core_Reset();
void Mmc3Core_Restore(int version);
void Mmc3Core_Close();

void Mmc3Core_SyncPrg(uint8_t command);
void Mmc3Core_SyncChr(uint8_t command);
void Mmc3Core_WriteControl(uint32_t address, uint8_t value);  // $8000-$BFFF
void Mmc3Core_WriteIrq(uint32_t address, uint8_t value);      // $C000-$FFFF
void Mmc3Core_ClockIrq();
void Mmc3Core_ScanlineHook();
void Mmc3Core_ScanlineHookExtra238();  // two clocks on line 238 (three games, by CRC)
void Mmc3Core_ScanlineHookExtra240();  // two clocks on the pre-render line (one game)

void Mmc3Core_DefaultPrgWrap(uint32_t address, uint8_t bank);
void Mmc3Core_DefaultChrWrap(uint32_t address, uint8_t bank);
void Mmc3Core_DefaultMirrorWrap(uint8_t value);
void Mmc3Core_StoreMirrorWrap(uint8_t value);

uint8_t Mmc3Core_ReadWram(uint32_t address);
void Mmc3Core_WriteWram(uint32_t address, uint8_t value);
uint8_t Mmc3Core_ReadWram1k(uint32_t address);
void Mmc3Core_WriteWram1k(uint32_t address, uint8_t value);
