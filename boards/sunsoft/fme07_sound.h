// FME-07 sound: three square-wave channels behind a register select / data pair. Used by
// iNES 69 and by the NSF player. The 14 registers live at GameMemBlock + 0x2000, inside the
// extra RAM the old-style records save for iNES 69.
#pragma once

#include <cstdint>

constexpr int kFme07SoundRegs = 14;

extern uint8_t Fme07SoundSelect;  // the selected register, 0-13

// The sound registers (GameMemBlock + 0x2000).
uint8_t* Fme07SoundRegs();

// Installs the soundSettingsChanged (itself) and rebaseHighQuality slots and zeroes every
// position, counter and output state. The frame-end slots come with the first register
// write, so a game that never writes the chip adds no frame-end work.
void Fme07Sound_Setup();
// NSF files that declare the FME-07: select 0, the select and data handlers on 0xC000-0xDFFF
// and 0xE000-0xFFFF, Fme07Sound_Setup.
void Fme07Sound_NsfInit();
// Select: the register number is value mod 14 (14 selects 0, 15 selects 1).
void Fme07Sound_SelectReg(uint32_t address, uint8_t value);
// Data: installs the frame-end slots, renders the squares the selected register affects up to
// the present sound time (nothing while sound is off), then stores the byte.
void Fme07Sound_WriteReg(uint32_t address, uint8_t value);

// The ExpansionSound slots.
void Fme07Sound_EndFrameLq(int carry);
void Fme07Sound_EndFrameHq();
void Fme07Sound_Rebase(int position);

// Catch-up renderers of square s (0-2); exposed for the sound tests.
void Fme07Sound_RenderLq(int square);
void Fme07Sound_RenderHq(int square);
