// The full-screen display modes, the drawn-line range and the check of the user-defined
// ("Custom") mode. Portable: the DirectDraw code reads these, the video dialog shows the names.
#pragma once

#include <cstdint>

// Flags of a display mode.
constexpr int32_t VMODE_SCALED = 0x1;     // drawn into an off-screen surface, blitted to the screen
constexpr int32_t VMODE_STRETCHED = 0x2;  // stretched to the whole screen

// One display mode: 15 words, the layout the configuration keys of the custom mode follow.
struct VideoModeEntry {
  int32_t width;
  int32_t height;
  int32_t bits;
  int32_t flags;
  int32_t xscale;
  int32_t yscale;
  int32_t source[4];       // filled by ValidateCustomMode: left, top, right, bottom
  int32_t destination[4];  // left, top, right, bottom
  int32_t special;         // SPECIAL_*
};
static_assert(sizeof(VideoModeEntry) == 15 * 4, "a display mode is 15 words");

constexpr int32_t kVideoModeCount = 11;
constexpr int32_t kCustomMode = 0;
constexpr int32_t kModeScanlines = 4;   // "640x480 Scanlines"
constexpr int32_t kModeFourPerOne = 5;  // "640x480 \"4 per 1\""
extern VideoModeEntry VideoModes[kVideoModeCount];
extern const char* const VideoModeNames[kVideoModeCount];

// The lines the core draws (from GetScanlineRange): first, last and their count.
extern int32_t DrawnFirstLine;
extern int32_t DrawnLastLine;
extern int32_t DrawnLineCount;
void RefreshDrawnLines();
// 240 with the sides clipped (eoptions 0x100), else 256.
int32_t DrawnWidth();

// Checks and completes the custom mode (entry 0, taken from "vmcx".."vmcys" and "vmspecial";
// the scales, bits and flags it corrects go back into those settings). Shows the reason in
// the error box and returns 0 when the mode cannot be entered; 1 when it can.
int32_t ValidateCustomMode();
