// The VRC7 board (iNES 85) and the glue to its FM synthesiser: an index port (0x9010) and a
// data port (0x9030). The NSF player starts the sound part alone.
#pragma once

#include <cstdint>

struct FmCore;

// Sound glue, process lifetime, never saved: the FM register index last written, the one
// core (null when none) and the low-quality samples of this frame already rendered.
extern uint8_t Vrc7FmIndex;
extern FmCore* Vrc7FmCore;
extern int32_t Vrc7LqPosition;

// Every register of the board, with A3 acting as A4.
void Vrc7Core_Write(uint32_t address, uint8_t value);
// NSF files that declare the VRC7: the index and data ports, then Vrc7Sound_Setup.
void Vrc7Sound_NsfInit();
// Installs the settings-changed and release slots and makes a fresh, reset core (the one
// before it, if any, is freed first).
void Vrc7Sound_Setup();

// The ExpansionSound slots.
void Vrc7Sound_EndFrameLq(int carry);
void Vrc7Sound_MixInto(int32_t* buffer, int count);
void Vrc7Sound_RateChanged();
void Vrc7Sound_Shutdown();
// Low quality: renders from Vrc7LqPosition up to the present sound time and advances it, so
// a register write only changes the samples after it. Does nothing in high quality.
void Vrc7Sound_CatchUpLq();
