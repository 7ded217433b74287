// The main window's size arithmetic (see window_geometry.h).
#include "drivers/common/video/window_geometry.h"

#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit.h"

static int32_t PictureWidth() { return (EmuOptions & EOPT_CLIP_SIDES) ? 240 : 256; }

void ComputeClientSize(int32_t drawnLines, int32_t* width, int32_t* height) {
  *width = static_cast<int32_t>(PictureWidth() * WindowScaleX);
  *height = static_cast<int32_t>(drawnLines * WindowScaleY);
}

// Halves go up: 1.5 becomes 2, 1.4 becomes 1; never below 1.
static double IntegralFactor(double factor) {
  int32_t k = static_cast<int32_t>(2 * factor);
  int32_t whole = k / 2 + k % 2;
  return whole < 1 ? 1.0 : whole;
}

void NormalizeWindowScale(int32_t heightDriven) {
  double& x = WindowScaleX;
  double& y = WindowScaleY;
  const bool aspect = (EmuOptions & EOPT_FORCE_ASPECT) != 0;
  if (aspect) {
    double& aw = AspectWidth;
    double& ah = AspectHeight;
    if (!(aw >= 0.01)) aw = 0.01;
    if (!(ah >= 0.01)) ah = 0.01;
    if (aw / ah > 100) ah = aw;
    if (ah / aw > 100) aw = ah;
    if (aw / ah < 0.1) ah = aw;
    if (ah / aw < 0.1) aw = ah;
    // Equal aspect factors give a 4:3 picture of the 240 lines.
    if (heightDriven)
      x = y * 240 * (1.0 / 256) * 4 / 3 * ah / aw;
    else
      y = x * 256 / 240 * 3 * 0.25 * aw / ah;
  }
  // The windowed special scalers draw at twice or three times the size: smaller makes no sense.
  if (WindowedSpecial >= SPECIAL_HQ2X && WindowedSpecial <= SPECIAL_SCALE3X) {
    const double f = SpecialScaleFactor(WindowedSpecial);
    if (x < f) {
      if (aspect && x > 0) y *= f / x;
      x = f;
    }
    if (y < f) {
      if (aspect && y > 0) x *= f / y;
      y = f;
    }
  }
  // Written so that a NaN from a damaged file ends at the bound too.
  if (!(x >= 0.1)) x = 0.1;
  if (!(y >= 0.1)) y = 0.1;
  if (EmuOptions & EOPT_FORCE_INTEGRAL_SCALE) {
    x = IntegralFactor(x);
    y = IntegralFactor(y);
  }
  if (x > 100) x = 100;
  if (y > 100) y = 100;
}

void MouseFramePosition(const MouseFrameInput& in, int32_t out[3]) {
  int32_t x = in.x;
  int32_t y = in.y;
  if (in.maximized) {
    if (in.clientWidth > 0)
      x = static_cast<int32_t>(static_cast<int64_t>(x) * PictureWidth() / in.clientWidth);
    if (in.clientHeight > 0)
      y = static_cast<int32_t>(static_cast<int64_t>(y) * in.drawnLines / in.clientHeight);
  } else if (!FullScreen) {
    // The window factors size only the window: a full-screen picture is not scaled by them.
    if (WindowScaleX > 0) x = static_cast<int32_t>(x / WindowScaleX);
    if (WindowScaleY > 0) y = static_cast<int32_t>(y / WindowScaleY);
  }
  if ((EmuOptions & EOPT_CLIP_SIDES) && !FullScreen) x += 8;
  y += in.firstLine;
  out[0] = x;
  out[1] = y;
  // The button word of the message: MK_LBUTTON 1, MK_RBUTTON 2; both held reports none.
  out[2] = in.buttons == 1 ? 1 : in.buttons == 2 ? 2 : 0;
}
