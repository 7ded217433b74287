// The 8x8 font of the on-screen text.
#include "core/font.h"

// PLACEHOLDER(video output): the glyphs are being drawn.
const uint8_t FontGlyphs[256][8] = {};
