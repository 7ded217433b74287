// The display palette block, the DirectDraw object and its release, lost surfaces, the
// error box of the video code and the cursor.
#include <cstdint>
#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "core/machine/shared_memory.h"
#include "core/ppu/ppu.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/video/video.h"

uint8_t* ColorPalette;
int32_t PaletteChanged;
int32_t SurfaceNeedsClear;
int32_t FullScreenActive;
int32_t WindowedNotReady;
int32_t VideoModeChanging;
const uint8_t* LastFrame;

IDirectDraw7* DirectDraw;
IDirectDrawSurface7* PrimarySurface;
IDirectDrawSurface7* BackSurface;
IDirectDrawSurface7* SecondarySurface;
IDirectDrawClipper* WindowClipper;
IDirectDrawPalette* ScreenPalette;
int32_t ScreenBits;

// Set once SetDisplayMode succeeded, so the desktop mode is put back exactly when it changed.
int32_t DisplayModeSet;
DDCAPS DriverCaps;

static SharedBlock ColorPaletteShared;
static int32_t CursorShown = 1;

void ShowDirectDrawError(const char* text) { PrintError("DirectDraw: %s", text); }

void SetCursorShown(int32_t show) {
  show = show ? 1 : 0;
  if (show == CursorShown) return;
  ShowCursor(show ? TRUE : FALSE);
  CursorShown = show;
}

// Kept for the life of the process: colours survive every mode change. Another instance
// owning the name gets its own private copy. 0 when no memory could be had.
static int32_t EnsureColorPalette() {
  if (!ColorPalette)
    ColorPalette = CreateSharedBlock(&ColorPaletteShared, "zelv.ColorPalette", kColorPaletteSize, 0);
  return ColorPalette != nullptr;
}

void SetColorPaletteEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  // The core may set colours before the first video mode: keep them for it.
  if (!EnsureColorPalette()) return;
  uint8_t* entry = ColorPalette + index * 4;
  entry[0] = r;
  entry[1] = g;
  entry[2] = b;
  PaletteChanged = 1;
}

void GetColorPaletteEntry(uint8_t index, uint8_t* r, uint8_t* g, uint8_t* b) {
  if (!ColorPalette) {
    *r = *g = *b = 0;
    return;
  }
  const uint8_t* entry = ColorPalette + index * 4;
  *r = entry[0];
  *g = entry[1];
  *b = entry[2];
}

template <typename T>
static void Release(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

int32_t CreateVideoSystem(int32_t fullScreen) {
  if (!EnsureColorPalette()) {
    ShowDirectDrawError("Error allocating memory!");
    return 0;
  }
  GUID* device = nullptr;
  if (DisableVideoAccel & (fullScreen ? 0x2 : 0x1))
    device = reinterpret_cast<GUID*>(static_cast<intptr_t>(DDCREATE_EMULATIONONLY));
  IDirectDraw* first = nullptr;
  if (DirectDrawCreate(device, &first, nullptr) != DD_OK || !first) {
    ShowDirectDrawError("Error creating DirectDraw object.");
    return 0;
  }
  HRESULT result = first->QueryInterface(IID_IDirectDraw7, reinterpret_cast<void**>(&DirectDraw));
  first->Release();
  if (result != DD_OK || !DirectDraw) {
    DirectDraw = nullptr;
    ShowDirectDrawError("Error querying DirectDraw 7 interface.");
    return 0;
  }
  std::memset(&DriverCaps, 0, sizeof(DriverCaps));
  DriverCaps.dwSize = sizeof(DriverCaps);
  if (DirectDraw->GetCaps(&DriverCaps, nullptr) != DD_OK) {
    ShowDirectDrawError("Error getting capabilities.");
    return 0;
  }
  return 1;
}

void ShutdownVideo() {
  SetCursorShown(1);
  ShutdownBlitter();
  if (DisplayModeSet && DirectDraw) DirectDraw->RestoreDisplayMode();
  DisplayModeSet = 0;
  FullScreenActive = 0;
  Release(ScreenPalette);
  Release(SecondarySurface);
  Release(BackSurface);  // the reference GetAttachedSurface took; the primary owns the buffer
  Release(PrimarySurface);
  Release(WindowClipper);
  Release(DirectDraw);
  ScreenBits = 0;
}

int32_t RestoreSurface(int32_t secondary) {
  IDirectDrawSurface7* surface = secondary ? SecondarySurface : PrimarySurface;
  if (!surface || surface->Restore() != DD_OK) return 0;
  SurfaceNeedsClear = 1;
  return 1;
}

void ApplyVideoOptions() {
  DisableSpriteLimit(EmuOptions & EOPT_NO_SPRITE_LIMIT);
  SetScanlineRanges(FirstLineNtsc, LastLineNtsc, FirstLinePal, LastLinePal);
  RefreshDrawnLines();
}

void GoFullScreen() {
  VideoModeChanging = 1;
  if (!SetVideoMode(1)) SetVideoMode(0);
  VideoModeChanging = 0;
}
