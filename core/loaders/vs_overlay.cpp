// The DIP-switch display of VS games: the eight switches drawn over the picture, so a player
// can see what the operator settings are while changing them.
#include <cstdint>

#include "core/loaders/vs_system.h"
#include "core/ppu/video.h"

static int32_t VsDipDisplayOn = 0;

void VsToggleDipDisplay() { VsDipDisplayOn ^= 1; }

namespace {

constexpr int32_t kPitch = 256;
constexpr int32_t kSwitchWidth = 8;
constexpr int32_t kSwitchHeight = 14;
constexpr int32_t kSwitchStep = 12;
constexpr int32_t kLeft = 80;
constexpr uint8_t kFrameColour = 1;
constexpr uint8_t kOffColour = 3;
constexpr uint8_t kOnColour = 5;

void FillBox(uint8_t* frame, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t colour) {
  for (int32_t j = 0; j < h; j++)
    for (int32_t i = 0; i < w; i++) frame[(y + j) * kPitch + x + i] = colour;
}

}  // namespace

void VsDrawDipSwitches(uint8_t* frame) {
  if (!VsDipDisplayOn || !frame) return;
  // Above the bottom of the picture, where the message band does not reach.
  int32_t top = OverlayBottomRow() - 40;
  if (top < 0) return;
  SettleBackBuffer();
  for (int n = 0; n < 8; n++) {
    int32_t x = kLeft + n * kSwitchStep;
    FillBox(frame, x - 1, top - 1, kSwitchWidth + 2, kSwitchHeight + 2, kFrameColour);
    FillBox(frame, x, top, kSwitchWidth, kSwitchHeight, kOffColour);
    // The lever sits up when the switch is on.
    bool on = (VsDipSwitches >> n) & 1;
    FillBox(frame, x, on ? top : top + kSwitchHeight / 2, kSwitchWidth, kSwitchHeight / 2, kOnColour);
  }
}
