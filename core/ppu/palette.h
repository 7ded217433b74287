// Palettes: the built-in, custom, per-game, NTSC-generated and VS palettes, the one in use,
// and its upload (with colour emphasis) into the front end's 256-entry palette.
#pragma once

#include <cstdint>

constexpr uint32_t kPaletteBytes = 192;  // 64 colours x {R, G, B}

// The tables the palettes start from (core/ppu/palette_tables.cpp).
extern const uint8_t BuiltInPalette[kPaletteBytes];
extern const uint8_t VsPalettes[4][kPaletteBytes];
// Emphasis factors per emphasis value 0-7 (row 0 unused), red, green, blue; 32768 = 1.0.
extern const uint16_t EmphasisFactors[8][3];
// Colours of the on-screen text, icons and bars (entries 0-6).
extern const uint8_t OverlayColors[7][3];

extern const uint8_t* ActivePalette;    // 64 x RGB in use; null for NSF files
extern const uint8_t* PaletteTable[5];  // 0 built-in or custom, 1-4 the VS palettes
extern uint8_t PaletteTableIndex;       // 0 the normal palette, 1-4 a VS palette; 0 at game load
extern uint8_t CustomPalette[kPaletteBytes];
extern uint8_t GamePalette[kPaletteBytes];
extern int32_t GamePaletteLoaded;
extern uint8_t NtscPalette[kPaletteBytes];
extern int32_t NtscColorEnabled;  // 0 by default
extern int32_t NtscTint;          // 0-128, 56 by default
extern int32_t NtscHue;           // 0-128, 72 by default
extern uint8_t CurrentEmphasis;   // the emphasis value whose colours are in entries 64-127
extern int32_t AdjustMode;        // 0 none, 1 hue, 2 tint
extern int32_t AdjustBarFrames;   // frames left to show the tint/hue bar

// rgb non-null: the user's 192-byte palette replaces the built-in one; null puts the
// built-in one back. With a game loaded the palette is chosen and uploaded again.
void SetCustomPalette(const uint8_t* rgb);
// Tint and hue are kept within 0-128. With a game loaded the palette is chosen again.
void SetNtscTintHue(int32_t enabled, int32_t tint, int32_t hue);
void GetNtscTintHue(int32_t* tint, int32_t* hue);
// The game's own palette file, read at load (not for NSF files). A short file leaves the
// missing colours black.
void LoadGamePalette();
// Chooses the palette for the loaded game and uploads it.
void SelectPalette();
// Writes entries 0-6 and, unless the game is an NSF file, 64-255 from ActivePalette.
void UploadPalette();
// Entries 64-127 get the colours of emphasis value d (1-7) unless they hold them already;
// force also rewrites entries 192-255 and entries 64-127 for CurrentEmphasis. d 0 changes
// nothing in 64-127. Called by the picture unit after each drawn frame (without force).
void SetEmphasisPalette(uint8_t d, int32_t force);
// Fills NtscPalette from NtscTint and NtscHue and uploads.
void GenerateNtscPalette();
// The tint/hue bar while it is shown; frame may be null (the counter still runs).
void DrawAdjustBar(uint8_t* frame);
// Step the NTSC hue or tint with the bar shown (no command calls these).
void AdjustDown();
void AdjustUp();
void SelectHueAdjust();
void SelectTintAdjust();
