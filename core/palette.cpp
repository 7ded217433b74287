// Palettes: the built-in, custom, per-game and VS palettes and the one in use.
#include "core/palette.h"

uint8_t PaletteTableIndex = 0;

void LoadGamePalette() {}  // PLACEHOLDER(palette): per-game palette files are not built yet.
void SelectPalette() {}  // PLACEHOLDER(palette): palette choice and upload are not built yet.
