// The blitter: turns the core's frame of palette indices (256 bytes per source line) into
// the pixels of a video surface. 8-bit surfaces get the indices (the display palette does the
// colours); 16-, 24- and 32-bit surfaces get colours from a table built from the 256-entry
// palette and the surface's colour masks. Integer magnification and the special scalers
// (hq2x, hq3x, Scale2x, Scale3x) happen here too. Portable: no platform headers.
#pragma once

#include <cstdint>

// Special scalers, as stored in "winspecial" and "vmspecial".
constexpr int32_t SPECIAL_NONE = 0;
constexpr int32_t SPECIAL_HQ2X = 1;
constexpr int32_t SPECIAL_SCALE2X = 2;
constexpr int32_t SPECIAL_HQ3X = 3;
constexpr int32_t SPECIAL_SCALE3X = 4;

// The frame the blitter reads: 256 indices per line, at most 240 lines.
constexpr uint32_t kFrameWidth = 256;
constexpr uint32_t kFrameHeight = 240;

// 1 for none, 2 for hq2x and Scale2x, 3 for hq3x and Scale3x (and 1 for values out of range).
int32_t SpecialScaleFactor(int32_t special);
inline bool IsHqSpecial(int32_t special) { return special == SPECIAL_HQ2X || special == SPECIAL_HQ3X; }
inline bool IsScaleSpecial(int32_t special) {
  return special == SPECIAL_SCALE2X || special == SPECIAL_SCALE3X;
}

// Colour component placement for a mask: left = position of the lowest set bit, right =
// 8 - number of set bits (never below 0). An 8-bit value v becomes (v >> right) << left.
void GetMaskShifts(uint32_t mask, int32_t* left, int32_t* right);

// Component order of the shift arrays: red, green, blue.
struct BlitterState {
  int32_t bytesPerPixel;  // what the lookup table produces: 2, 3 or 4 (2 for hq on 2/3-byte targets)
  uint32_t masks[3];      // red, green, blue masks of what the table produces
  int32_t left[3];        // mask shifts of those masks
  int32_t right[3];
  int32_t effect;   // kept; every caller passes 0
  int32_t special;  // SPECIAL_*
  // hq on 2- or 3-byte targets: the real target's bytes per pixel and shifts (the 2-byte
  // right shifts take red from bits 16-23 and green from bits 8-15 of XRGB).
  int32_t targetBytesPerPixel;
  int32_t targetLeft[3];
  int32_t targetRight[3];
  // 2 bytes per pixel: 65,536 pair entries, entry k = pixel(palette[k & 0xFF]) |
  // pixel(palette[k >> 8]) << 16, so two adjacent indices read as one little-endian 16-bit
  // value give both pixels in one 32-bit store. 3 and 4 bytes: 256 colours.
  uint32_t* lookup;
  uint8_t* scaleBuffer;    // Scale2x/Scale3x: factor*256 by factor*240 indices
  uint16_t* rgb565Buffer;  // hq: 256 by 240 RGB565 pixels
  uint32_t* xrgbBuffer;    // hq on 2- or 3-byte targets: factor*256 by factor*240 XRGB pixels
};
extern BlitterState Blitter;

// Prepares the blitter for a target; 1 on success, 0 when hq is asked for 1 byte per pixel,
// when the bytes per pixel are not 2-4 (after the hq adjustment) or memory ran out. Whatever
// an earlier call allocated is freed first.
int32_t InitBlitter(int32_t bytesPerPixel, uint32_t rmask, uint32_t gmask, uint32_t bmask, int32_t effect,
                    int32_t special);
// Frees the lookup table, the buffers and the magnifier's tables.
void ShutdownBlitter();
// Rebuilds the lookup table from 256 entries of {red, green, blue, spare}.
void SetBlitterPalette(const uint8_t* palette);

// Indices to an 8-bit target. src has a line pitch of 256; width is 256 or 240 (a multiple
// of 4), height the drawn lines; pitch is the target's line pitch in bytes.
void BlitIndexedTo8(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t height, uint32_t pitch,
                    int32_t xscale, int32_t yscale, int32_t effect, int32_t special);
// Indices to a 2-, 3- or 4-byte target through the lookup table (and the special scaler).
void BlitIndexedToHigh(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t height, uint32_t pitch,
                       int32_t xscale, int32_t yscale);
// Rows of packed 32-bit XRGB pixels (width * 4 bytes per row) to a 16-bit target with the
// given shifts (red, green, blue; the right shifts include the component's bit offset in XRGB),
// or to a 24-bit target (blue, green, red bytes). Bytes after each line's last pixel are left
// alone.
void ConvertXrgbTo16(const uint32_t* src, uint8_t* dst, uint32_t width, uint32_t height, uint32_t pitch,
                     const int32_t rightShifts[3], const int32_t leftShifts[3]);
void ConvertXrgbTo24(const uint32_t* src, uint8_t* dst, uint32_t width, uint32_t height, uint32_t pitch);

// The magnifier steps the blitter calls (blit_magnify.cpp). Scale2x/Scale3x enlarge indices
// by factor 2 or 3; the hq steps build or free the magnifier's tables and enlarge RGB565 to
// XRGB with a destination pitch in bytes.
void MagnifyIndexed(int32_t factor, uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                    uint32_t width, uint32_t height);
int32_t BuildHqTables(int32_t special);
void FreeHqTables(int32_t special);
void MagnifyHq(int32_t special, const uint16_t* src, uint8_t* dst, uint32_t width, uint32_t height,
               uint32_t dstPitch);
