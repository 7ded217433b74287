// Palettes: the built-in, custom, per-game and VS palettes and the one in use.
#pragma once

#include <cstdint>

extern uint8_t PaletteTableIndex;  // 0 the normal palette, 1-4 a VS palette; 0 at game load

// The game's own palette file, read at load (not for NSF files).
void LoadGamePalette();
// Chooses the palette for the loaded game and uploads it.
void SelectPalette();
