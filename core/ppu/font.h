// The 8x8 font of the on-screen text: 256 glyphs of 8 rows, one byte per row from the top,
// bit k = column k from the left.
#pragma once

#include <cstdint>

extern const uint8_t (&FontGlyphs)[256][8];
