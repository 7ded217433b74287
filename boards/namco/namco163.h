// The Namco 163-type board (iNES 19, and iNES 210 without sound, IRQ or name-table control)
// and its wavetable sound chip, whose 128-byte sound RAM holds both the 4-bit wave samples
// and the eight channels' registers ($40-$7F).
#pragma once

#include <cstdint>

struct CartridgeInfo;

// ---- Board state -----------------------------------------------------------------------

extern uint8_t Namco106Wram[8192];
extern uint8_t Namco106SoundRam[128];
extern uint8_t Namco106SoundAddr;  // bit 7 auto-increment, bits 0-6 the sound-RAM address
extern uint8_t Namco106PrgRegs[3];
extern uint8_t Namco106ChrRegs[8];
extern uint8_t Namco106NtRegs[4];
extern uint8_t Namco106CiramEnable;  // bit 6: CHR pages 0-3, bit 7: pages 4-7
extern uint8_t Namco106E000High;     // bits 6-7 of the last $E000 write (kept, unused)
extern uint16_t Namco106IrqCounter;  // 0-0x7FFF
extern uint8_t Namco106IrqEnable;    // 0 or 0x80
extern int Namco106Is210;
extern int Namco106Battery;

void InitMapper19(CartridgeInfo* info);
void InitMapper210(CartridgeInfo* info);

void Namco106Core_Power();
void Namco106Core_Restore(int version);
void Namco106Core_CpuCycleHook(int cycles);
// The one register dispatcher ($4020-$5FFF and $8000-$FFFF), decided by address AND 0xF800.
void Namco106Core_Write(uint32_t address, uint8_t value);

// ---- Wavetable sound -------------------------------------------------------------------

// Decoded channel registers (not saved; rebuilt from $40-$7F at power and state load).
extern int32_t Namco106Freq[8];    // 18 bits
extern int32_t Namco106Length[8];  // 4-32 samples
extern int32_t Namco106Volume[8];  // (register 7 AND 15) x 576716
extern int32_t Namco106Phase[8];   // whole samples (low quality) or samples << 17 (high)
extern int32_t Namco106Counter[8];
extern int32_t Namco106LqPos;  // output samples
extern int32_t Namco106HqPos;  // CPU cycles of sound time

// $4800-$4FFF: the sound-RAM byte at the port address; the port advances when its bit 7 is
// set, except while PeekMode is set.
uint8_t Namco106Sound_ReadData(uint32_t address);
// Decodes a channel register write; address is a sound-RAM address $40-$7F.
void Namco106Sound_UpdateChannel(uint32_t address, uint8_t value);
// Renders up to the present sound time in the current quality.
void Namco106Sound_CatchUp();
void Namco106Sound_RenderLq(int32_t* buffer, int32_t count);
void Namco106Sound_RenderHq();
void Namco106Sound_EndFrameLq(int carry);
void Namco106Sound_Rebase(int position);
void Namco106Sound_RateChanged();
void Namco106Sound_Setup();
// The low-quality step for a channel frequency, sound rate and channel count (1-8).
int32_t Namco106Sound_LqStep(int32_t frequency, int32_t rate, int32_t channels);
// NSF files that declare this chip.
void Namco106Sound_NsfInit();
