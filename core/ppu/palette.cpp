// Palettes: choosing the 64 colours of the loaded game, the NTSC colour generator, the
// per-game palette file, and the upload with colour emphasis into the front end's palette.
#include "core/ppu/palette.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/ppu/video.h"

// Points at 64 RGB triples in use. It is null until the first selection and for NSF games;
// UploadPalette and SetEmphasisPalette test for that, and WriteScaled relies on them having done
// so.
const uint8_t* ActivePalette = nullptr;
// Slot 0 is not fixed: SetCustomPalette switches it between BuiltInPalette and CustomPalette.
const uint8_t* PaletteTable[5] = {BuiltInPalette, VsPalettes[0], VsPalettes[1], VsPalettes[2], VsPalettes[3]};
uint8_t PaletteTableIndex = 0;
uint8_t CustomPalette[kPaletteBytes];
uint8_t GamePalette[kPaletteBytes];
int32_t GamePaletteLoaded = 0;
uint8_t NtscPalette[kPaletteBytes];
int32_t NtscColorEnabled = 0;
int32_t NtscTint = 56;
int32_t NtscHue = 72;
uint8_t CurrentEmphasis = 0;
int32_t AdjustMode = 0;
int32_t AdjustBarFrames = 0;

static constexpr int32_t kMaxTintHue = 128;
static constexpr int32_t kAdjustBarShowFrames = 360;

static int32_t ClampTintHue(int32_t v) { return v < 0 ? 0 : (v > kMaxTintHue ? kMaxTintHue : v); }

// The NTSC generator models the console's composite signal; PAL machines and the VS
// arcade PPUs (RGB output, permuted colours) keep their tables.
static bool NtscColourApplies() {
  return NtscColorEnabled && !PalEmulation && CurrentGame && CurrentGame->type != GAME_VSUNI;
}

// The factor is fixed point with 32768 as 1.0, so it can brighten as well as darken: 200 with
// factor 40960 gives 250, while 240 gives 300 and is held to 255.
static uint8_t Scale(uint8_t channel, uint32_t factor) {
  uint32_t v = (uint32_t(channel) * factor) >> 15;
  return uint8_t(v > 255 ? 255 : v);
}

static void WriteScaled(uint8_t base, const uint16_t factors[3]) {
  for (int i = 0; i < 64; i++) {
    const uint8_t* c = ActivePalette + i * 3;
    ZELVD_SetPaletteEntry(uint8_t(base + i), Scale(c[0], factors[0]), Scale(c[1], factors[1]),
                          Scale(c[2], factors[2]));
  }
}

// The first match wins: the game's own palette file, then the NTSC generator, then the table.
// Tint, hue and custom colours therefore do not show while a game palette is loaded.
static void ChooseAndUpload() {
  if (!CurrentGame) return;
  if (IsNsfGame()) {
    ActivePalette = nullptr;
  } else if (GamePaletteLoaded) {
    ActivePalette = GamePalette;
  } else if (NtscColourApplies()) {
    ActivePalette = NtscPalette;
    // ActivePalette has to be set before this call, because the generator ends by uploading
    // whatever is active.
    GenerateNtscPalette();
  } else {
    ActivePalette = PaletteTable[PaletteTableIndex < 5 ? PaletteTableIndex : 0];
  }
  UploadPalette();
}

void SetCustomPalette(const uint8_t* rgb) {
  if (rgb) {
    std::memcpy(CustomPalette, rgb, kPaletteBytes);
    PaletteTable[0] = CustomPalette;
  } else {
    PaletteTable[0] = BuiltInPalette;
  }
  ChooseAndUpload();
}

void SetNtscTintHue(int32_t enabled, int32_t tint, int32_t hue) {
  NtscColorEnabled = enabled;
  NtscTint = ClampTintHue(tint);
  NtscHue = ClampTintHue(hue);
  ChooseAndUpload();
}

void GetNtscTintHue(int32_t* tint, int32_t* hue) {
  if (tint) *tint = NtscTint;
  if (hue) *hue = NtscHue;
}

// Only fills GamePalette and the flag; the colours in use change at the next SelectPalette.
// Clearing the flag first means a game without a file does not inherit the previous game's
// palette.
void LoadGamePalette() {
  GamePaletteLoaded = 0;
  char* path = MakeFilePath(PATH_PALETTE, 0, nullptr);
  FILE* file = path ? ZELVD_OpenFile(path, "rb") : nullptr;
  FreeMemory(path);
  if (!file) return;
  // A short file still counts as the game's palette; the colours it lacks are black rather
  // than left over from the previous game.
  std::memset(GamePalette, 0, kPaletteBytes);
  (void)std::fread(GamePalette, 1, kPaletteBytes, file);
  std::fclose(file);
  GamePaletteLoaded = 1;
}

void SelectPalette() { ChooseAndUpload(); }

// Entries 0-6 hold the overlay colours, written for NSF games too. The plain colours go to
// 128-191, the current emphasis to 64-127 and full emphasis to 192-255.
void UploadPalette() {
  for (int i = 0; i < 7; i++)
    ZELVD_SetPaletteEntry(uint8_t(i), OverlayColors[i][0], OverlayColors[i][1], OverlayColors[i][2]);
  if (IsNsfGame() || !ActivePalette) return;
  for (int i = 0; i < 64; i++) {
    const uint8_t* c = ActivePalette + i * 3;
    ZELVD_SetPaletteEntry(uint8_t(128 + i), c[0], c[1], c[2]);
  }
  SetEmphasisPalette(CurrentEmphasis, 1);
}

void SetEmphasisPalette(uint8_t d, int32_t force) {
  if (!ActivePalette || d > 7) return;
  if (force) {
    // Full emphasis does not depend on d, so this block changes only when the base colours do,
    // which is when force is set.
    WriteScaled(192, EmphasisFactors[7]);
  } else if (d == CurrentEmphasis) {
    return;
  }
  // CurrentEmphasis keeps its old value here. Going from 3 to 0 and back to 3 thus needs no
  // rewrite, as entries 64-127 still hold the colours for 3.
  if (d == 0) return;  // no frame uses entries 64-127 then
  WriteScaled(64, EmphasisFactors[d]);
  CurrentEmphasis = d;
}

void GenerateNtscPalette() {
  static const double kLuma[4] = {0.29, 0.45, 0.73, 0.9};
  static const double kColumnZeroLuma[4] = {6.0 / 12, 9.0 / 12, 12.0 / 12, 12.0 / 12};
  static const double kColumn13Luma[4] = {0.0, 0.24, 0.47, 0.77};
  // In units of ten degrees: columns 1-12 lie 30 degrees apart, wrapping from 0 to 33 after column
  // 9.
  static const int kAngle[16] = {0, 24, 21, 18, 15, 12, 9, 6, 3, 0, 33, 30, 27, 0, 0, 0};
  const double pi = 3.14159265358979323846;
  for (int row = 0; row < 4; row++) {
    for (int column = 0; column < 16; column++) {
      double s = NtscTint / 128.0;
      double y = kLuma[row];
      if (column == 0) {
        s = 0;
        y = kColumnZeroLuma[row];
      } else if (column == 13) {
        s = 0;
        y = kColumn13Luma[row];
      } else if (column >= 14) {
        s = 0;
        y = 0;
      }
      // Each hue step turns the colours by half a degree. Column 1 at hue 72 gives 240 + 36 + 300
      // = 576 degrees, the same as 216.
      double theta = pi * (kAngle[column] * 10 + NtscHue * 0.5 + 300) / 180;
      double channel[3] = {
          256 * (y + s * std::sin(theta)),
          256 * (y - 0.5094339622641509 * s * std::sin(theta) + 0.18867924528301888 * s * std::cos(theta)),
          256 * (y - s * std::cos(theta)),
      };
      uint8_t* out = NtscPalette + (row * 16 + column) * 3;
      for (int k = 0; k < 3; k++) {
        // The clamp is needed because full luma already gives 256, and saturation can push a
        // channel below zero.
        int v = int(channel[k]);  // toward zero
        out[k] = uint8_t(v > 255 ? 255 : (v < 0 ? 0 : v));
      }
    }
  }
  UploadPalette();
}

// ---- Tint/hue bar ------------------------------------------------------------------------

static bool AdjustAllowed() { return NtscColourApplies() && !IsNsfGame(); }

static void SelectAdjust(int32_t mode) {
  if (!AdjustAllowed()) return;
  AdjustMode = mode;
  AdjustBarFrames = kAdjustBarShowFrames;
}

void SelectHueAdjust() { SelectAdjust(1); }
void SelectTintAdjust() { SelectAdjust(2); }

static void StepAdjust(int32_t delta) {
  if (!AdjustAllowed() || !AdjustMode) return;
  // With the bar hidden, a step changes nothing and only brings the bar back; the next one moves
  // the value.
  if (AdjustBarFrames) {
    int32_t* value = AdjustMode == 1 ? &NtscHue : &NtscTint;
    *value = ClampTintHue(*value + delta);
    ChooseAndUpload();
  }
  AdjustBarFrames = kAdjustBarShowFrames;
}

void AdjustUp() { StepAdjust(1); }
void AdjustDown() { StepAdjust(-1); }

void DrawAdjustBar(uint8_t* frame) {
  if (!AdjustBarFrames) return;
  // Counts down once per call, even when there is no frame to draw into.
  AdjustBarFrames--;
  if (!frame || (AdjustMode != 1 && AdjustMode != 2)) return;
  SettleBackBuffer();
  if (AdjustMode == 1)
    DrawText(frame + 180 * 256 + 116, 256, "Hue", 0x85);
  else
    DrawText(frame + 180 * 256 + 112, 256, "Tint", 0x85);
  // The value 0-128 spans the 256-pixel width. Hue 72 gives n = 144: columns below 144 are drawn
  // tall (rows 194-206), the rest short (198-202).
  int32_t n = 2 * ClampTintHue(AdjustMode == 1 ? NtscHue : NtscTint);
  for (int32_t x = 0; x < 256; x += 2) {
    int32_t top = x < n ? 194 : 198;
    int32_t bottom = x < n ? 206 : 202;
    for (int32_t row = top; row <= bottom; row++) frame[row * 256 + x] = 0x85;
  }
}
