// The main window's size arithmetic: the client size from the scale factors, the scale
// factors kept sane (aspect correction, the special scalers' minimum, integral factors, the
// bounds), and the mouse position in frame pixels. Portable; reads the settings.
#pragma once

#include <cstdint>

// Client size of the picture: trunc(width x "winsizemulx") by trunc(lines x "winsizemuly"),
// width 240 with the sides clipped, else 256.
void ComputeClientSize(int32_t drawnLines, int32_t* width, int32_t* height);
// "winsizemulx" / "winsizemuly" (and the aspect factors) after the user resized the window:
// heightDriven when only the height followed the mouse.
void NormalizeWindowScale(int32_t heightDriven);

struct MouseFrameInput {
  int32_t x, y;         // client coordinates
  int32_t buttons;      // wParam word of the last button message
  int32_t maximized;    // window maximised
  int32_t clientWidth;  // client area (for the maximised case)
  int32_t clientHeight;
  int32_t firstLine;   // first drawn line
  int32_t drawnLines;  // their count
};
// out[0], out[1]: frame pixel (divided by the window factors only when windowed and not
// maximised); out[2]: 1 exactly the left button, 2 exactly the right, else 0.
void MouseFramePosition(const MouseFrameInput& in, int32_t out[3]);
