// The per-frame blits: indices to 8-bit targets, and through the lookup table to 2-, 3- and
// 4-byte targets, with integer magnification and the special scalers. Allocation-free.
#include <cstring>

#include "drivers/common/video/blit.h"

namespace {

// Largest magnification any caller asks for (the custom mode's scales are checked against
// the screen size before they get here); larger values are a caller's bug and draw nothing.
constexpr int32_t kMaxScale = 16;

bool ArgumentsValid(const uint8_t* src, const uint8_t* dst, uint32_t width, uint32_t height, int32_t xscale,
                    int32_t yscale) {
  return src && dst && width <= kFrameWidth && height <= kFrameHeight && xscale >= 1 && xscale <= kMaxScale &&
         yscale >= 1 && yscale <= kMaxScale;
}

// Surfaces and buffers guarantee no alignment: every multi-byte store goes through memcpy,
// which the compiler turns into one plain store.
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline void Store16(uint8_t* p, uint32_t v) {
  uint16_t half = static_cast<uint16_t>(v);
  std::memcpy(p, &half, 2);
}
// 3-byte pixels are written byte by byte so a line's last pixel never writes past its end.
inline void Store24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
}

// One index per output pixel, through the lookup table.
void ConvertIndexed(const uint8_t* src, uint32_t srcPitch, uint8_t* dst, uint32_t width, uint32_t height,
                    uint32_t pitch) {
  const uint32_t* table = Blitter.lookup;
  for (uint32_t y = 0; y < height; y++) {
    const uint8_t* in = src + y * srcPitch;
    uint8_t* out = dst + y * pitch;
    switch (Blitter.bytesPerPixel) {
      case 2: {
        uint32_t x = 0;
        for (; x + 1 < width; x += 2) Store32(out + x * 2, table[in[x] | in[x + 1] << 8]);
        if (x < width) Store16(out + x * 2, table[in[x]]);
        break;
      }
      case 3:
        for (uint32_t x = 0; x < width; x++) Store24(out + x * 3, table[in[x]]);
        break;
      default:
        for (uint32_t x = 0; x < width; x++) Store32(out + x * 4, table[in[x]]);
        break;
    }
  }
}

// Each source line yscale times, each pixel xscale times.
void ScaleIndexedToHigh(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t height, uint32_t pitch,
                        int32_t xscale, int32_t yscale) {
  const uint32_t* table = Blitter.lookup;
  const int32_t bpp = Blitter.bytesPerPixel;
  const uint32_t lineBytes = width * static_cast<uint32_t>(xscale * bpp);
  for (uint32_t y = 0; y < height; y++) {
    const uint8_t* in = src + y * kFrameWidth;
    uint8_t* first = dst + y * static_cast<uint32_t>(yscale) * pitch;
    uint8_t* out = first;
    for (uint32_t x = 0; x < width; x++) {
      uint32_t colour = table[in[x]];  // at 2 bytes: the low half of the pair entry is one pixel
      for (int32_t k = 0; k < xscale; k++) {
        if (bpp == 2) {
          Store16(out, colour);
        } else if (bpp == 3) {
          Store24(out, colour);
        } else {
          Store32(out, colour);
        }
        out += bpp;
      }
    }
    for (int32_t k = 1; k < yscale; k++)
      std::memcpy(first + static_cast<uint32_t>(k) * pitch, first, lineBytes);
  }
}

}  // namespace

void BlitIndexedTo8(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t height, uint32_t pitch,
                    int32_t xscale, int32_t yscale, int32_t effect, int32_t special) {
  (void)effect;
  if (!ArgumentsValid(src, dst, width, height, xscale, yscale)) return;
  if (IsScaleSpecial(special)) {
    int32_t factor = SpecialScaleFactor(special);
    // The scalers have one size each; other scales with them draw nothing.
    if (xscale == factor && yscale == factor)
      MagnifyIndexed(factor, dst, pitch, src, kFrameWidth, width, height);
    return;
  }
  if (xscale == 1 && yscale == 1) {
    for (uint32_t y = 0; y < height; y++) std::memcpy(dst + y * pitch, src + y * kFrameWidth, width);
    return;
  }
  const uint32_t lineBytes = width * static_cast<uint32_t>(xscale);
  for (uint32_t y = 0; y < height; y++) {
    const uint8_t* in = src + y * kFrameWidth;
    uint8_t* first = dst + y * static_cast<uint32_t>(yscale) * pitch;
    uint8_t* out = first;
    for (uint32_t x = 0; x < width; x++) {
      std::memset(out, in[x], static_cast<size_t>(xscale));
      out += xscale;
    }
    for (int32_t k = 1; k < yscale; k++)
      std::memcpy(first + static_cast<uint32_t>(k) * pitch, first, lineBytes);
  }
}

void BlitIndexedToHigh(const uint8_t* src, uint8_t* dst, uint32_t width, uint32_t height, uint32_t pitch,
                       int32_t xscale, int32_t yscale) {
  if (!Blitter.lookup || !ArgumentsValid(src, dst, width, height, xscale, yscale)) return;
  const int32_t special = Blitter.special;
  const uint32_t factor = static_cast<uint32_t>(SpecialScaleFactor(special));

  if (Blitter.scaleBuffer) {
    // Scale2x/Scale3x work on indices: enlarge first, then one lookup per output pixel.
    const uint32_t bufferPitch = factor * kFrameWidth;
    BlitIndexedTo8(src, Blitter.scaleBuffer, width, height, bufferPitch, xscale, yscale, Blitter.effect,
                   special);
    ConvertIndexed(Blitter.scaleBuffer, bufferPitch, dst, width * factor, height * factor, pitch);
    return;
  }

  const bool hq = Blitter.rgb565Buffer != nullptr;
  uint8_t* target = dst;
  uint32_t targetPitch = pitch;
  if (hq) {
    // hq works on RGB565 (the lookup table was built for it) at the frame's own size.
    target = reinterpret_cast<uint8_t*>(Blitter.rgb565Buffer);
    targetPitch = width * 2;
    xscale = yscale = 1;
  }
  if (xscale == 1 && yscale == 1) {
    ConvertIndexed(src, kFrameWidth, target, width, height, targetPitch);
  } else {
    ScaleIndexedToHigh(src, target, width, height, targetPitch, xscale, yscale);
  }
  if (!hq) return;

  if (!Blitter.xrgbBuffer) {
    MagnifyHq(special, Blitter.rgb565Buffer, dst, width, height, pitch);
    return;
  }
  const uint32_t outWidth = width * factor;
  const uint32_t outHeight = height * factor;
  MagnifyHq(special, Blitter.rgb565Buffer, reinterpret_cast<uint8_t*>(Blitter.xrgbBuffer), width, height,
            outWidth * 4);
  if (Blitter.targetBytesPerPixel == 2) {
    ConvertXrgbTo16(Blitter.xrgbBuffer, dst, outWidth, outHeight, pitch, Blitter.targetRight,
                    Blitter.targetLeft);
  } else {
    ConvertXrgbTo24(Blitter.xrgbBuffer, dst, outWidth, outHeight, pitch);
  }
}
