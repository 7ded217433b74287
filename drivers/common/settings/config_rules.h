// What the configuration dialogs do with the values they show and read back, apart from the
// controls themselves: the numbers typed into fields, the rules applied when the video and
// directory dialogs close, the sound rate and quality choices and the user palette file.
// Portable; the Windows dialogs (drivers/windows/config_dialogs*.cpp) map controls to these.
#pragma once

#include <cstdint>

// ---- Numbers typed into fields ---------------------------------------------------------------

constexpr uint32_t kDialogNumberChars = 7;  // a field's number is read from its first 7 characters
// "%.6f" of value into out (empty when size is 0).
void FormatDialogNumberText(double value, char* out, uint32_t size);
// The first kDialogNumberChars characters of text scanned with "%lf"; 0 when nothing converts.
double ParseDialogNumber(const char* text);
// A window or aspect factor typed by the user, held to low .. 100 (1.0 for NaN and infinities).
double HoldDialogFactor(double value, double low);
// A custom-mode width, height or scale typed by the user (read signed): held to
// 0 .. kMaxCustomModeNumber.
constexpr int32_t kMaxCustomModeNumber = 65535;
int32_t HoldCustomModeNumber(int32_t value);

// ---- Video -----------------------------------------------------------------------------------

// The combo box of the custom mode's bits per pixel: "8", "16", "24", "32".
int32_t VideoBitsFromSelection(int32_t selection);  // selection x 8 + 8
int32_t VideoBitsSelection(int32_t bits);           // bits / 8 - 1, held to 0-3

// Everything VIDEOCONFIG shows, as the controls hold it.
struct VideoDialogValues {
  int32_t mode;               // 100: full-screen mode, 0-10
  int32_t fullScreen;         // 101: starts cleared
  int32_t fullScreenOnLoad;   // 102: eoptions 0x20
  int32_t windowedSync;       // 104: 0-2
  int32_t fullScreenSync;     // 105: 0-3
  int32_t clipSides;          // 106: eoptions 0x100
  int32_t noAccelWindowed;    // 130: "disvaccel" 0x1
  int32_t noAccelFullScreen;  // 131: "disvaccel" 0x2
  int32_t width, height;      // 200, 201: custom mode
  int32_t bitsSelection;      // 202
  int32_t stretch;            // 301 (else 300): "vmcf" 0x2
  int32_t xscale, yscale;     // 302, 303
  int32_t customSpecial;      // 304: 0-4
  int32_t integralScale;      // 402: eoptions 0x4000
  int32_t aspectCorrection;   // 403: eoptions 0x2000
  int32_t windowedSpecial;    // 406: 0-4
  double scaleX, scaleY;      // 400, 401
  double aspectW, aspectH;    // 404, 405
  int32_t lines[4];           // 500-503: NTSC first and last, PAL first and last
  int32_t noSpriteLimit;      // 600: eoptions 0x8
};
// The dialog's opening values from the settings ("Full Screen" cleared).
VideoDialogValues VideoDialogFromSettings();
// The closing rules, in order: clipping and sprite limit; the drawn lines (each at least 0,
// each last line at most 239, a first line past its last line takes the last line's value)
// handed to the core;
// the custom mode; the special scalers; acceleration; "fs"; the window options and factors
// (NormalizeWindowScale); the sync methods. Selections and numbers are held to the ranges
// the settings accept.
void ApplyVideoDialog(const VideoDialogValues& values);
// The drawn-line ranges handed to the core and the drawn-line count refreshed.
void ApplyScanlineRanges();

// ---- Sound -----------------------------------------------------------------------------------

constexpr int32_t kDialogSoundRateCount = 5;
extern const int32_t kDialogSoundRates[kDialogSoundRateCount];  // 11025 .. 96000
// Rate of combo entry index (0 for an index outside 0-4).
int32_t SoundRateFromIndex(int32_t index);
// Combo entry of a rate: 22050 -> 1, 44100 -> 2, 48000 -> 3, 96000 -> 4, any other -> 0.
int32_t SoundRateIndex(int32_t rate);
// The quality a rate allows: 0 below 44100 Hz, else quality held to 0-2.
int32_t QualityForRate(int32_t quality, int32_t rate);

// ---- Directories -----------------------------------------------------------------------------

// The most characters a DIRCONFIG field holds. A stored override may be longer (a hand-made
// or older file): the field shows its first kDirectoryFieldChars characters.
constexpr uint32_t kDirectoryFieldChars = 2047;
// DIRCONFIG's closing: eoptions 0x200 from snapshotNaming; the default sub-directories of
// the old overrides removed (when empty); texts[i] (key order "odcheats" .. "odbase", an empty
// or null text meaning none) become the overrides, except that a field still holding what it
// showed keeps its stored override whole (so a longer one is never cut); the default
// sub-directories of the kinds without one created; everything handed to the core.
void ApplyDirectoryDialog(const char* const texts[6], int32_t snapshotNaming);

// ---- Palette ---------------------------------------------------------------------------------

// Reads up to 192 bytes of the palette file at path into "cpalette" (a shorter file leaves
// the rest as it was), makes it the custom palette and sets eoptions 0x4. 0 after the error
// box "Error opening palette file!" when the file does not open.
int32_t LoadPaletteFromPath(const char* path);
