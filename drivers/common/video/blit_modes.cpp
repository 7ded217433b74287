// The full-screen display modes, the drawn-line range, and the check that a user-defined
// mode can show the picture before the display is switched to it.
#include "drivers/common/video/blit_modes.h"

#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit.h"

// Holds the table of display modes and works out whether entry 0, the user-defined one, can show
// the picture. RefreshDrawnLines sets the line range that the check reads, so it has to run before
// ValidateCustomMode whenever the core's range changes. ValidateCustomMode copies the settings
// into entry 0, lets CheckCustomMode correct them and fill in the rectangles, then copies the
// corrected values back.
VideoModeEntry VideoModes[kVideoModeCount] = {
    {320, 240, 8, 0, 1, 1, {}, {}, 0},
    {320, 240, 8, 0, 1, 1, {}, {}, 0},
    {512, 384, 8, 0, 1, 1, {}, {}, 0},
    {640, 480, 8, 0, 1, 1, {}, {}, 0},
    {640, 480, 8, 0, 1, 1, {}, {}, 0},
    {640, 480, 8, 0, 1, 1, {}, {}, 0},
    {640, 480, 8, VMODE_SCALED, 2, 2, {}, {}, 0},
    {1024, 768, 8, VMODE_SCALED, 4, 3, {}, {}, 0},
    {1280, 1024, 8, VMODE_SCALED, 5, 4, {}, {}, 0},
    {1600, 1200, 8, VMODE_SCALED, 6, 5, {}, {}, 0},
    {800, 600, 8, VMODE_SCALED | VMODE_STRETCHED, 0, 0, {}, {}, 0},
};

const char* const VideoModeNames[kVideoModeCount] = {
    "Custom",           "320x240 Full Screen", "512x384 Centered",
    "640x480 Centered", "640x480 Scanlines",   "640x480 \"4 per 1\"",
    "640x480 2x,2y",    "1024x768 4x,3y",      "1280x1024 5x,4y",
    "1600x1200 6x,5y",  "800x600 Stretched",
};

int32_t DrawnFirstLine = 8;
int32_t DrawnLastLine = 231;
int32_t DrawnLineCount = 224;

void RefreshDrawnLines() {
  int32_t first = 0;
  int32_t last = 239;
  GetScanlineRange(&first, &last);
  // The core keeps its range inside the frame; a stray value must not size a blit.
  if (first < 0 || first > 239) first = 0;
  // Tested after first is corrected, so the count stays within 1 to 240. A range of 300 to 100
  // becomes 0 to 100, which is 101 lines.
  if (last < first || last > 239) last = 239;
  DrawnFirstLine = first;
  DrawnLastLine = last;
  DrawnLineCount = last - first + 1;
}

int32_t DrawnWidth() { return (EmuOptions & EOPT_CLIP_SIDES) ? 240 : 256; }

namespace {

void LoadCustomMode(VideoModeEntry& m) {
  m.width = CustomVideoMode[0];
  m.height = CustomVideoMode[1];
  m.bits = CustomVideoMode[2];
  m.flags = CustomVideoMode[3];
  m.xscale = CustomVideoMode[4];
  m.yscale = CustomVideoMode[5];
  m.special = CustomModeSpecial;
}

void StoreCustomMode(const VideoModeEntry& m) {
  CustomVideoMode[0] = m.width;
  CustomVideoMode[1] = m.height;
  CustomVideoMode[2] = m.bits;
  CustomVideoMode[3] = m.flags;
  CustomVideoMode[4] = m.xscale;
  CustomVideoMode[5] = m.yscale;
}

int32_t CheckCustomMode(VideoModeEntry& m) {
  const int32_t w = DrawnWidth();
  const int32_t lines = DrawnLineCount;
  const int32_t special = m.special;

  // The flag is derived afresh from the stretch flag, scales and scaler, so a stale bit from the
  // settings has no effect.
  m.flags &= ~VMODE_SCALED;
  if (m.flags & VMODE_STRETCHED) {
    m.flags |= VMODE_SCALED;
  } else if (!(m.xscale == 1 && m.yscale == 1 && special == SPECIAL_NONE)) {
    if (special == SPECIAL_NONE) {
      m.flags |= VMODE_SCALED;
    } else {
      // Scales below the scaler's factor are raised to it. Only an exact match on both axes leaves
      // VMODE_SCALED clear.
      const int32_t f = SpecialScaleFactor(special);
      if (m.xscale < f) m.xscale = f;
      if (m.yscale < f) m.yscale = f;
      if (!(m.xscale == f && m.yscale == f)) m.flags |= VMODE_SCALED;
    }
    // Scales of 0 or below cannot show anything: they are out of range like a too-wide one.
    if (m.xscale < 1 || m.width < m.xscale * w) {
      // A scaler cannot fall back to a scale of 1, which is below its factor, so the mode is
      // refused instead.
      if (special != SPECIAL_NONE) {
        ZELVD_ShowErrorBox("Scaled width is out of range.");
        return 0;
      }
      ZELVD_ShowErrorBox("Scaled width is out of range.  Reverting to no horizontal scaling.");
      m.xscale = 1;
    }
    if (m.yscale < 1 || m.height < lines * m.yscale) {
      if (special != SPECIAL_NONE) {
        ZELVD_ShowErrorBox("Scaled height is out of range.");
        return 0;
      }
      ZELVD_ShowErrorBox("Scaled height is out of range.  Reverting to no vertical scaling.");
      m.yscale = 1;
    }
    const bool clip = w == 240;
    m.source[0] = clip ? 8 : 0;
    m.source[1] = DrawnFirstLine;
    m.source[2] = clip ? 248 : 256;
    m.source[3] = DrawnLastLine + 1;
    m.destination[0] = (m.width - m.xscale * w) / 2;
    m.destination[1] = (m.height - lines * m.yscale) / 2;
    m.destination[2] = m.destination[0] + m.xscale * w;
    m.destination[3] = m.destination[1] + lines * m.yscale;
  }
  // hq produces colours, not indices: an 8-bit screen cannot show it.
  if (IsHqSpecial(special) && m.bits == 8) m.bits = 32;
  // Stretched and plain 1x1 modes skip the range checks above, and a scale reset to 1 may still
  // not fit, so the bare size is tested for them here.
  if (m.width < w) {
    ZELVD_ShowErrorBox("Horizontal resolution is too low.");
    return 0;
  }
  if (m.height < lines && !(m.flags & VMODE_STRETCHED)) {
    ZELVD_ShowErrorBox("Vertical resolution must not be less than the total number of drawn scanlines.");
    return 0;
  }
  return 1;
}

}  // namespace

int32_t ValidateCustomMode() {
  VideoModeEntry& m = VideoModes[kCustomMode];
  LoadCustomMode(m);
  int32_t ok = CheckCustomMode(m);
  // Runs even when the check fails, so corrections made before a refusal also reach the settings.
  // The special scaler is left out because the check never changes it.
  StoreCustomMode(m);
  return ok;
}
