// Entering a video mode: windowed (normal cooperative level, clipper, off-screen surface) or
// one of the full-screen display modes (exclusive level, optional page flipping, an 8-bit
// palette or the blitter's colour table).
#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "drivers/common/input/input_logic.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/video/video.h"

// Switches the DirectDraw output between a window and a full-screen mode. SetVideoMode tears down
// the old objects, creates DirectDraw again and hands over to EnterWindowed or EnterFullScreen,
// which fill the shared surface, clipper and palette globals that the blit code reads. Within
// them, the primary surface must exist before its pixel format can be read, and that format
// decides how colours are converted. A failing step shows its error and returns 0 at once, leaving
// earlier objects in the globals for the next ShutdownVideo. FullScreen is set only when
// everything has worked.
extern int32_t DisplayModeSet;
extern DDCAPS DriverCaps;

namespace {

// Off-screen surface of factor * 256 by factor * 240 pixels in the screen's format; in system
// memory when the hardware cannot stretch, so the emulated stretch blit reads it quickly.
int32_t CreateSecondarySurface(int32_t factor) {
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  if (!(DriverCaps.dwCaps & DDCAPS_BLTSTRETCH)) desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
  // Sized for the whole frame whatever lines are drawn: factor 2 gives 512 by 480 pixels.
  desc.dwWidth = static_cast<DWORD>(factor) * kFrameWidth;
  desc.dwHeight = static_cast<DWORD>(factor) * kFrameHeight;
  if (DirectDraw->CreateSurface(&desc, &SecondarySurface, nullptr) != DD_OK) {
    // The blit functions test this pointer for null before drawing, so it must not keep a stale
    // value.
    SecondarySurface = nullptr;
    ShowDirectDrawError("Error creating secondary surface.");
    return 0;
  }
  return 1;
}

// The primary surface's format; 0 after an error. Only 8 bits (full screen) and 16, 24 and
// 32 bits have a blit path.
int32_t ReadPixelFormat(DDPIXELFORMAT* format, int32_t allowEight) {
  std::memset(format, 0, sizeof(*format));
  // DirectDraw checks the structure's size field, so it is set before the call.
  format->dwSize = sizeof(*format);
  if (PrimarySurface->GetPixelFormat(format) != DD_OK) {
    ShowDirectDrawError("Error getting primary surface pixel format.");
    return 0;
  }
  if (!(format->dwFlags & DDPF_RGB)) {
    ShowDirectDrawError("RGB data not valid.");
    return 0;
  }
  int32_t bits = static_cast<int32_t>(format->dwRGBBitCount);
  // 15-bit pixels occupy two bytes. Counted as 16, ScreenBits / 8 gives 2, where 15 / 8 would give
  // 1; the colour masks still describe the real layout.
  if (bits == 15) bits = 16;
  if (!(bits == 16 || bits == 24 || bits == 32 ||
        (allowEight && bits == 8 && (format->dwFlags & DDPF_PALETTEINDEXED8)))) {
    ShowDirectDrawError("Current bit depth not supported!");
    return 0;
  }
  ScreenBits = bits;
  return 1;
}

// Relies on ScreenBits, so ReadPixelFormat has to succeed first; 16, 24 and 32 bits become 2, 3
// and 4 bytes per pixel.
int32_t StartBlitter(const DDPIXELFORMAT& format, int32_t special) {
  if (InitBlitter(ScreenBits / 8, format.dwRBitMask, format.dwGBitMask, format.dwBBitMask, 0, special))
    return 1;
  ShowDirectDrawError("Error setting up the blitter.");
  return 0;
}

int32_t EnterWindowed() {
  const int32_t factor = SpecialScaleFactor(WindowedSpecial);
  SetCursorShown(1);
  // Makes BlitVideoFrame skip windowed blits until the surfaces and clipper are complete. An early
  // return leaves it set, so a half-built mode is not drawn to.
  WindowedNotReady = 1;
  SetWindowStyleForMode(0);
  if (DirectDraw->SetCooperativeLevel(MainWindow, DDSCL_NORMAL) != DD_OK) {
    ShowDirectDrawError("Error setting cooperative level.");
    return 0;
  }
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  HRESULT result = DirectDraw->CreateSurface(&desc, &PrimarySurface, nullptr);
  if (result != DD_OK) {
    PrimarySurface = nullptr;
    PrintError("%08x, %d\n", static_cast<unsigned>(result),
               static_cast<int>(reinterpret_cast<intptr_t>(DirectDraw)));
    ShowDirectDrawError("Error creating primary surface.");
    return 0;
  }
  if (!CreateSecondarySurface(factor)) return 0;
  DDPIXELFORMAT format;
  if (!ReadPixelFormat(&format, 0)) return 0;
  if (!StartBlitter(format, WindowedSpecial)) return 0;
  // In a window the primary surface is the whole desktop. The clipper, tied to the main window and
  // then attached to the surface, keeps blits within the window's visible area.
  if (DirectDraw->CreateClipper(0, &WindowClipper, nullptr) != DD_OK) {
    WindowClipper = nullptr;
    ShowDirectDrawError("Error creating clipper.");
    return 0;
  }
  if (WindowClipper->SetHWnd(0, MainWindow) != DD_OK) {
    ShowDirectDrawError("Error setting clipper window.");
    return 0;
  }
  if (PrimarySurface->SetClipper(WindowClipper) != DD_OK) {
    ShowDirectDrawError("Error attaching clipper to primary surface.");
    return 0;
  }
  // Cleared before the window is placed, so that a repaint from here on can draw.
  WindowedNotReady = 0;
  PlaceMainWindow();
  SetCrosshairVisible(0);
  FullScreen = 0;
  return 1;
}

int32_t EnterFullScreen() {
  // An index outside the table falls back to mode 0. BlitFullScreen applies the same rule, so both
  // work from the same table entry.
  const int32_t index = (VideoModeIndex >= 0 && VideoModeIndex < kVideoModeCount) ? VideoModeIndex : 0;
  const VideoModeEntry& mode = VideoModes[index];
  const int32_t factor = SpecialScaleFactor(mode.special);
  SetWindowStyleForMode(1);
  // Exclusive full-screen access comes first because the display mode change and page flipping
  // depend on it.
  if (DirectDraw->SetCooperativeLevel(MainWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT) !=
      DD_OK) {
    ShowDirectDrawError("Error setting cooperative level.");
    return 0;
  }
  if (mode.width <= 0 || mode.height <= 0 ||
      DirectDraw->SetDisplayMode(static_cast<DWORD>(mode.width), static_cast<DWORD>(mode.height),
                                 static_cast<DWORD>(mode.bits), 0, 0) != DD_OK) {
    ShowDirectDrawError("Error setting display mode.");
    return 0;
  }
  // Noted straight after the switch, so it is already set if one of the later steps fails.
  DisplayModeSet = 1;
  // Only scaled modes draw off-screen and stretch the result; the others write straight to the
  // back or primary surface.
  if ((mode.flags & VMODE_SCALED) && !CreateSecondarySurface(factor)) return 0;

  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  const bool flipping = FullScreenSync == SYNC_PAGE_FLIP;
  // Page flipping needs a primary surface created together with its back buffer, as one complex
  // flipping chain.
  if (flipping) {
    desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
  }
  if (DirectDraw->CreateSurface(&desc, &PrimarySurface, nullptr) != DD_OK) {
    PrimarySurface = nullptr;
    ShowDirectDrawError("Error creating primary surface.");
    return 0;
  }
  // The back buffer already exists as part of the chain, so it is fetched here and not created.
  if (flipping) {
    DDSCAPS2 caps;
    std::memset(&caps, 0, sizeof(caps));
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (PrimarySurface->GetAttachedSurface(&caps, &BackSurface) != DD_OK) {
      BackSurface = nullptr;
      ShowDirectDrawError("Error getting attached surface.");
      return 0;
    }
  }
  DDPIXELFORMAT format;
  if (!ReadPixelFormat(&format, 1)) return 0;
  // From 16 bits up, the blitter turns palette indexes into pixel colours. An 8-bit screen takes
  // the indexes themselves and the palette object supplies the colours, with DDPCAPS_ALLOW256
  // making all 256 entries definable.
  if (ScreenBits >= 16) {
    if (!StartBlitter(format, mode.special)) return 0;
  } else {
    // ColorPalette has the layout of DirectDraw's palette entries.
    if (DirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256,
                                  reinterpret_cast<PALETTEENTRY*>(ColorPalette), &ScreenPalette,
                                  nullptr) != DD_OK) {
      ScreenPalette = nullptr;
      ShowDirectDrawError("Error creating palette object.");
      return 0;
    }
    if (PrimarySurface->SetPalette(ScreenPalette) != DD_OK) {
      ShowDirectDrawError("Error setting palette object.");
      return 0;
    }
  }
  // Set only now, as it sends BlitVideoFrame down the full-screen path, which needs the surfaces
  // and the palette or blitter made above.
  FullScreenActive = 1;
  SetCursorShown(0);
  SetCrosshairVisible(1);
  FullScreen = 1;
  return 1;
}

}  // namespace

int32_t SetVideoMode(int32_t fullScreen) {
  // Checked before anything is torn down, so a refused custom mode leaves the current display
  // running.
  if (fullScreen && VideoModeIndex == kCustomMode && !ValidateCustomMode()) return 0;
  // The new surfaces have undefined contents and no colours yet, so the first blit must clear them
  // and pass the palette on.
  SurfaceNeedsClear = 1;
  PaletteChanged = 1;
  ShutdownVideo();
  ZELVD_SilenceSound();
  // Every failure is reported as 0 so the callers fall back to windowed mode.
  if (!CreateVideoSystem(fullScreen)) return 0;
  return fullScreen ? EnterFullScreen() : EnterWindowed();
}
