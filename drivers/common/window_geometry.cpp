// The main window's size arithmetic (see window_geometry.h).
#include "drivers/common/window_geometry.h"

void ComputeClientSize(int32_t, int32_t* width, int32_t* height) {  // PLACEHOLDER(main window): being built
  *width = 256;
  *height = 240;
}
void NormalizeWindowScale(int32_t) {}  // PLACEHOLDER(main window): being built
void MouseFramePosition(const MouseFrameInput&, int32_t out[3]) {  // PLACEHOLDER(main window): being built
  out[0] = out[1] = out[2] = 0;
}
