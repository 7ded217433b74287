// hq3x: each RGB565 source pixel becomes a 3x3 block of XRGB8888, edges between colours that
// differ in a YUV-like space smoothed, flat areas left flat.
#pragma once
#include <cstdint>

// Allocates and fills this magnifier's colour and YUV tables: 1, or 0 when memory ran out
// (nothing stays allocated then). Building again keeps the tables already built.
int32_t BuildHq3xTables();
void FreeHq3xTables();
// As ApplyHq2x with 3 x 3 blocks; the pitch must hold 3 x width pixels.
void ApplyHq3x(const uint16_t* src, void* dst, uint32_t width, uint32_t height, uint32_t dstPitch);
