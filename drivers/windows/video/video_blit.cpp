// Showing a frame: the vertical-blank wait, the windowed blit through the off-screen surface
// and the full-screen blits (direct, scanlines, "4 per 1", scaled, page flipping). A lost
// surface drops the frame and is restored; the next blit clears it.
#include <cstring>

#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/video/video.h"

namespace {

// A locked surface and the area it really has.
struct Locked {
  uint8_t* pixels;
  uint32_t pitch;
  uint32_t width;
  uint32_t height;
};

// DD_OK with the surface locked, DDERR_SURFACELOST, or another failure.
HRESULT LockSurface(IDirectDrawSurface7* surface, Locked* out) {
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  HRESULT result = surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_SURFACEMEMORYPTR, nullptr);
  if (result != DD_OK) return result;
  if (!desc.lpSurface || desc.lPitch <= 0) {
    surface->Unlock(nullptr);
    return DDERR_GENERIC;
  }
  out->pixels = static_cast<uint8_t*>(desc.lpSurface);
  out->pitch = static_cast<uint32_t>(desc.lPitch);
  out->width = desc.dwWidth;
  out->height = desc.dwHeight;
  return DD_OK;
}

// Whether a block of width x height pixels at (x, y) lies inside the locked surface.
bool Fits(const Locked& s, uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t bytesPerPixel) {
  return x + width <= s.width && y + height <= s.height && (x + width) * bytesPerPixel <= s.pitch;
}

void ClearLines(const Locked& s, uint32_t lines) {
  if (lines > s.height) lines = s.height;
  std::memset(s.pixels, 0, static_cast<size_t>(lines) * s.pitch);
}

void WaitForSync(int32_t method) {
  if (method == SYNC_WAIT_VBLANK) {
    DirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
  } else if (method == SYNC_LAZY_WAIT) {
    for (;;) {
      BOOL inBlank = FALSE;
      if (DirectDraw->GetVerticalBlankStatus(&inBlank) != DD_OK || inBlank) break;
      Sleep(0);
    }
  }
}

// Blits the off-screen surface to the screen; without a lost surface a failed asynchronous
// blit is tried once more, waiting.
void BlitSecondary(IDirectDrawSurface7* target, RECT* destination, RECT* source) {
  if (target->Blt(destination, SecondarySurface, source, DDBLT_ASYNC, nullptr) == DD_OK) return;
  if (target->Blt(destination, SecondarySurface, source, DDBLT_WAIT, nullptr) == DDERR_SURFACELOST) {
    RestoreSurface(1);
    RestoreSurface(0);
  }
}

const uint8_t* FirstSourcePixel(const uint8_t* frame) {
  return frame + DrawnFirstLine * kFrameWidth + ((EmuOptions & EOPT_CLIP_SIDES) ? 8 : 0);
}

void BlitWindowed(const uint8_t* frame) {
  if (!PrimarySurface || !SecondarySurface || !Blitter.lookup) return;
  const uint32_t factor = static_cast<uint32_t>(SpecialScaleFactor(WindowedSpecial));
  const uint32_t w = static_cast<uint32_t>(DrawnWidth());
  const uint32_t lines = static_cast<uint32_t>(DrawnLineCount);
  RECT source = {0, 0, static_cast<LONG>(factor * w), static_cast<LONG>(factor * lines)};
  if (PaletteChanged) {
    SetBlitterPalette(ColorPalette);
    PaletteChanged = 0;
  }
  RECT destination;
  if (!GetBlitDestRect(&destination) || destination.right <= destination.left ||
      destination.bottom <= destination.top || (MainWindow && IsIconic(MainWindow)))
    return;
  Locked s;
  HRESULT result = LockSurface(SecondarySurface, &s);
  if (result == DDERR_SURFACELOST) RestoreSurface(1);
  if (result != DD_OK) return;
  if (SurfaceNeedsClear) {
    ClearLines(s, s.height);
    SurfaceNeedsClear = 0;
  }
  if (Fits(s, 0, 0, factor * w, factor * lines, static_cast<uint32_t>(ScreenBits / 8)))
    BlitIndexedToHigh(FirstSourcePixel(frame), s.pixels, w, lines, s.pitch, static_cast<int32_t>(factor),
                      static_cast<int32_t>(factor));
  SecondarySurface->Unlock(nullptr);
  BlitSecondary(PrimarySurface, &destination, &source);
}

// Modes 4 and 5 on an 8-bit screen: each index becomes two bytes (itself twice, or itself
// and index 0), each line lands on every second row; the rows between stay black.
void BlitDoubledRows(const uint8_t* src, const Locked& s, uint32_t w, uint32_t lines, bool fourPerOne) {
  const uint32_t firstRow = (240 - lines) / 2;
  const uint32_t firstByte = w == 240 ? 80 : 64;
  if (!Fits(s, firstByte, firstRow, 2 * w, 2 * lines - 1, 1)) return;
  for (uint32_t y = 0; y < lines; y++) {
    const uint8_t* in = src + y * kFrameWidth;
    uint8_t* out = s.pixels + (firstRow + 2 * y) * s.pitch + firstByte;
    for (uint32_t x = 0; x < w; x++) {
      out[2 * x] = in[x];
      out[2 * x + 1] = fourPerOne ? 0 : in[x];
    }
  }
}

void BlitFullScreen(const uint8_t* frame) {
  const int32_t index = (VideoModeIndex >= 0 && VideoModeIndex < kVideoModeCount) ? VideoModeIndex : 0;
  const VideoModeEntry& mode = VideoModes[index];
  const bool scaled = (mode.flags & VMODE_SCALED) != 0;
  const bool eight = ScreenBits == 8;
  IDirectDrawSurface7* target = BackSurface ? BackSurface : PrimarySurface;
  if (!target || (scaled && !SecondarySurface) || (eight ? !ScreenPalette : !Blitter.lookup)) return;
  const int32_t special = mode.special;
  const uint32_t factor = static_cast<uint32_t>(SpecialScaleFactor(special));
  const uint32_t w = static_cast<uint32_t>(DrawnWidth());
  const uint32_t lines = static_cast<uint32_t>(DrawnLineCount);
  const uint32_t bytesPerPixel = static_cast<uint32_t>(ScreenBits / 8);

  if (PaletteChanged) {
    if (eight) {
      if (ScreenPalette->SetEntries(0, 0, 256, reinterpret_cast<PALETTEENTRY*>(ColorPalette)) ==
          DDERR_SURFACELOST) {
        RestoreSurface(0);
        return;
      }
    } else {
      SetBlitterPalette(ColorPalette);
    }
    PaletteChanged = 0;
  }

  RECT source = {0, 0, static_cast<LONG>(factor * w), static_cast<LONG>(factor * lines)};
  RECT destination;
  if (mode.flags & VMODE_STRETCHED) {
    destination = {0, 0, mode.width, mode.height};
  } else {
    destination.left = (mode.width - mode.xscale * static_cast<int32_t>(w)) / 2;
    destination.top = (mode.height - static_cast<int32_t>(lines) * mode.yscale) / 2;
    destination.right = destination.left + mode.xscale * static_cast<int32_t>(w);
    destination.bottom = destination.top + static_cast<int32_t>(lines) * mode.yscale;
  }

  IDirectDrawSurface7* drawn = scaled ? SecondarySurface : target;
  Locked s;
  HRESULT result = LockSurface(drawn, &s);
  if (result == DDERR_SURFACELOST) RestoreSurface(scaled ? 1 : 0);
  if (result != DD_OK) return;

  bool clearTarget = false;
  if (SurfaceNeedsClear) {
    ClearLines(s, scaled ? factor * lines : static_cast<uint32_t>(mode.height));
    clearTarget = scaled;
    PaletteChanged = 1;  // sent again with the next frame
    // With page flipping the screen has two buffers: the one shown now is cleared next frame.
    static int32_t clearedOneBuffer = 0;
    if (BackSurface && !clearedOneBuffer) {
      clearedOneBuffer = 1;
    } else {
      clearedOneBuffer = 0;
      SurfaceNeedsClear = 0;
    }
  }

  const uint8_t* src = FirstSourcePixel(frame);
  if (eight && !scaled && (index == kModeScanlines || index == kModeFourPerOne)) {
    BlitDoubledRows(src, s, w, lines, index == kModeFourPerOne);
  } else {
    uint32_t x = 0;
    uint32_t y = 0;
    if (!scaled) {
      if (special != SPECIAL_NONE) {
        x = static_cast<uint32_t>(mode.destination[0] > 0 ? mode.destination[0] : 0);
        y = static_cast<uint32_t>(mode.destination[1] > 0 ? mode.destination[1] : 0);
      } else {
        int32_t across = (mode.width + ((EmuOptions & EOPT_CLIP_SIDES) ? 16 : 0) - 256) / 2;
        int32_t down = (mode.height - static_cast<int32_t>(lines)) / 2;
        x = static_cast<uint32_t>(across > 0 ? across : 0);
        y = static_cast<uint32_t>(down > 0 ? down : 0);
      }
    }
    // The scalers have one size each: the surface's factor, also for the 8-bit Scale modes
    // whose screen scales are larger (the stretch blit does the rest).
    if (Fits(s, x, y, factor * w, factor * lines, bytesPerPixel)) {
      uint8_t* dst = s.pixels + y * s.pitch + x * bytesPerPixel;
      if (eight) {
        BlitIndexedTo8(src, dst, w, lines, s.pitch, static_cast<int32_t>(factor),
                       static_cast<int32_t>(factor), 0, special);
      } else {
        BlitIndexedToHigh(src, dst, w, lines, s.pitch, static_cast<int32_t>(factor),
                          static_cast<int32_t>(factor));
      }
    }
  }
  drawn->Unlock(nullptr);

  if (scaled) {
    if (clearTarget) {
      Locked t;
      if (LockSurface(target, &t) == DD_OK) {
        ClearLines(t, static_cast<uint32_t>(mode.height));
        target->Unlock(nullptr);
      }
    }
    BlitSecondary(target, &destination, &source);
  }
  if (BackSurface && PrimarySurface->Flip(nullptr, DDFLIP_WAIT) == DDERR_SURFACELOST) RestoreSurface(0);
}

}  // namespace

void BlitVideoFrame(const uint8_t* frame) {
  LastFrame = frame;
  if (!frame || !DirectDraw) return;
  if (!RunFlags) WaitForSync(FullScreenActive ? FullScreenSync : WindowedSync);
  if (FullScreenActive) {
    BlitFullScreen(frame);
  } else if (!WindowedNotReady) {
    BlitWindowed(frame);
  }
}
