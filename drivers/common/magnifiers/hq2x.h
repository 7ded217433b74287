// hq2x: each RGB565 source pixel becomes a 2x2 block of XRGB8888, edges between colours that
// differ in a YUV-like space smoothed, flat areas left flat.
#pragma once
#include <cstdint>

// Allocates and fills this magnifier's colour and YUV tables: 1, or 0 when memory ran out
// (nothing stays allocated then). Building again keeps the tables already built.
int32_t BuildHq2xTables();
void FreeHq2xTables();
// Source rows are width pixels apart; the block of pixel (x, y) starts at dst + 2y rows of
// dstPitch bytes + 2x pixels of 4 bytes. The destination takes XRGB8888 pixels at any byte
// alignment (a uint32_t buffer or a surface's bytes). Does nothing without the tables, with
// a null buffer, a zero size, or a pitch below 2 x width pixels.
void ApplyHq2x(const uint16_t* src, void* dst, uint32_t width, uint32_t height, uint32_t dstPitch);
