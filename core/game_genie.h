// The Game Genie pass-through cartridge.
#pragma once

#include <cstdint>

extern int32_t GameGenieState;  // 0 none, 1 its code screen runs, 2 the game runs under it

// At load when enabled (not for NSF files): reads "gg.rom" once; state 1 on success.
void LoadGameGenieRom();
// At every close: state 0, the game's shadowed handlers back in place.
void ResetGameGenie();
// At core shutdown.
void FreeGameGenieRom();
// At power-on, after the cheat page map: runs the code screen when the state is not 0.
void PowerUpGameGenie();
