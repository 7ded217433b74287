// The Game Genie pass-through cartridge.
#include "core/game_genie.h"

int32_t GameGenieState = 0;

// PLACEHOLDER(game genie): the cartridge's program, registers and codes are not built yet.
void LoadGameGenieRom() {}
void ResetGameGenie() { GameGenieState = 0; }
void FreeGameGenieRom() {}
void PowerUpGameGenie() {}
