// DirectDraw 7 video output: the display palette block, windowed and full-screen modes,
// vertical-blank synchronisation, lost-surface recovery and the frame blits.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// DirectDraw's header after the Windows types.
#include <ddraw.h>

#include <cstdint>

#include "drivers/common/pacing/pacing.h"
#include "drivers/windows/app/main_window.h"

// Sync methods of "winsync" and "988fssync".
constexpr int32_t SYNC_NONE = 0;
constexpr int32_t SYNC_WAIT_VBLANK = 1;
constexpr int32_t SYNC_LAZY_WAIT = 2;
constexpr int32_t SYNC_PAGE_FLIP = 3;  // full screen only ("Double Buffering")

// 256 entries of {red, green, blue, spare}, the layout of a DirectDraw palette entry, shared
// as "zelv.ColorPalette" (private memory when another instance has that name). Null until
// the first CreateVideoSystem.
constexpr uint32_t kColorPaletteSize = 1024;
extern uint8_t* ColorPalette;
extern int32_t PaletteChanged;     // colours not yet handed to DirectDraw or the blitter
extern int32_t SurfaceNeedsClear;  // the next blit clears the surface it locks
extern int32_t FullScreenActive;   // a full-screen mode is set
extern int32_t WindowedNotReady;   // windowed surfaces are being built: blits are skipped
extern int32_t VideoModeChanging;  // set around mode changes made by the window code
extern const uint8_t* LastFrame;   // the frame last shown, for repaints

extern IDirectDraw7* DirectDraw;
extern IDirectDrawSurface7* PrimarySurface;
extern IDirectDrawSurface7* BackSurface;       // page flipping only
extern IDirectDrawSurface7* SecondarySurface;  // off-screen: windowed, and scaled full-screen modes
extern IDirectDrawClipper* WindowClipper;
extern IDirectDrawPalette* ScreenPalette;  // 8-bit full-screen modes
extern int32_t ScreenBits;                 // bits per pixel of the primary (15 counted as 16)

// The palette block (first call only), then the DirectDraw object with its capabilities.
// Software emulation when "disvaccel" has 0x2 (full screen) or 0x1 (windowed). 1 or 0.
int32_t CreateVideoSystem(int32_t fullScreen);
// Tears everything down and builds the chosen mode; sets "fs" to the mode entered. 1 on
// success, 0 after an error was shown (callers then fall back to windowed).
int32_t SetVideoMode(int32_t fullScreen);
// Shows the cursor, frees the blitter, restores the desktop mode after full screen and
// releases every DirectDraw object.
void ShutdownVideo();
// What ZELVD_BlitFrame does: keeps the frame for repaints, waits for vertical blank as the
// sync method says (not while RunFlags is set), then blits full screen or windowed.
void BlitVideoFrame(const uint8_t* frame);
// What ZELVD_SetPaletteEntry and ZELVD_GetPaletteEntry do.
void SetColorPaletteEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
void GetColorPaletteEntry(uint8_t index, uint8_t* r, uint8_t* g, uint8_t* b);
// Restores the secondary (1) or primary (0) surface; 1 when restored (the next blit clears it).
int32_t RestoreSurface(int32_t secondary);
// The error box with "DirectDraw: " before the text (also logged).
void ShowDirectDrawError(const char* text);
// Shows or hides the mouse cursor once; repeated calls keep the system's count balanced.
void SetCursorShown(int32_t show);
// Full screen, falling back to windowed when that fails.
void GoFullScreen();
// Sprite limit, drawn-line ranges and the drawn-line count from the settings.
void ApplyVideoOptions();

// From the main window (drivers/windows/app/main_window.h): GetBlitDestRect, PlaceMainWindow and
// SetWindowStyleForMode; from the pacing code: RunFlags (no vertical-blank waits while set).
