// The blitter's calls of the pixel-art magnifiers. Until hq2x, hq3x, Scale2x and Scale3x
// exist, each choice shows the picture at the scaler's size by plain pixel repetition, so
// every surface size and conversion path around them already works.
#include <cstring>

#include "drivers/common/blit.h"

// PLACEHOLDER(magnifiers): ScaleImage(factor, dst, dstPitch, src, srcPitch, 1, width, height).
void MagnifyIndexed(int32_t factor, uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                    uint32_t width, uint32_t height) {
  if (factor != 2 && factor != 3) return;
  const uint32_t f = static_cast<uint32_t>(factor);
  for (uint32_t y = 0; y < height; y++) {
    uint8_t* first = dst + y * f * dstPitch;
    for (uint32_t x = 0; x < width; x++) std::memset(first + x * f, src[y * srcPitch + x], f);
    for (uint32_t k = 1; k < f; k++) std::memcpy(first + k * dstPitch, first, width * f);
  }
}

// PLACEHOLDER(magnifiers): BuildHq2xTables / BuildHq3xTables.
int32_t BuildHqTables(int32_t special) {
  (void)special;
  return 1;
}

// PLACEHOLDER(magnifiers): FreeHq2xTables / FreeHq3xTables.
void FreeHqTables(int32_t special) { (void)special; }

// PLACEHOLDER(magnifiers): ApplyHq2x / ApplyHq3x.
void MagnifyHq(int32_t special, const uint16_t* src, uint8_t* dst, uint32_t width, uint32_t height,
               uint32_t dstPitch) {
  const uint32_t f = static_cast<uint32_t>(SpecialScaleFactor(special));
  for (uint32_t y = 0; y < height; y++) {
    for (uint32_t x = 0; x < width; x++) {
      uint32_t p = src[y * width + x];
      // The magnifier's colour table: RGB565 to 0x00RRGGBB with the low bits zero.
      uint32_t colour = ((p & 0xF800) << 8) + ((p & 0x07E0) << 5) + ((p & 0x001F) << 3);
      for (uint32_t dy = 0; dy < f; dy++)
        for (uint32_t dx = 0; dx < f; dx++)
          std::memcpy(dst + (y * f + dy) * dstPitch + (x * f + dx) * 4, &colour, 4);
    }
  }
}
