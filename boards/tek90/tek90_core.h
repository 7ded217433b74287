// Shared core of the TEK90 family (iNES 90, 160, 209, 211): PRG, CHR and name-table mode
// registers, an 8 x 8 multiplier, one RAM cell, a DIP value a soft reset cycles, and an IRQ
// counter behind a prescaler clocked by CPU cycles, sprite-fetch lines or PPU address changes.
#pragma once

#include <cstdint>

struct CartridgeInfo;

extern uint8_t TekIrqMode;  // bits 0-1 clock source, bit 2 small prescaler, bits 6-7 direction
extern uint8_t TekIrqPrescaler;
extern uint8_t TekIrqPreSize;  // stored, not used
extern uint8_t TekIrqCounter;
extern uint8_t TekIrqXor;
extern uint8_t TekIrqEnable;
extern uint8_t TekMul[2];
extern uint8_t TekRamCell;
extern uint8_t TekModes[4];    // D0-D3
extern uint8_t TekPrgRegs[4];  // P0-P3
extern uint8_t TekChrLow[8];
extern uint8_t TekChrHigh[8];
extern uint16_t TekNtRegs[4];
extern uint8_t TekDip;
extern uint8_t TekIs209;
extern uint8_t TekIs211;
extern int32_t TekLastPpuAddr;

// Sets the flags, the callbacks, the hooks the board's clock sources need and the state table.
// allSources: CPU-cycle and PPU-address clocks too (iNES 90/160); else sprite fetch only.
void Tek_Init(CartridgeInfo* info, uint8_t is209, uint8_t is211, bool allSources);
void Tek_Power();
void Tek_Reset();
void Tek_Restore(int version);
void Tek_CpuCycleHook(int cycles);
void Tek_SpriteFetchHook();
void Tek_PpuAddressHook(uint32_t address);
