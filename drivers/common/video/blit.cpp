// Blitter set-up: the lookup tables built from the palette and the surface masks, the work
// buffers of the special scalers, and the XRGB conversions for 16- and 24-bit surfaces.
#include "drivers/common/video/blit.h"

#include <cstdlib>
#include <cstring>

// Prepares the shared Blitter state that the drawing code reads for each frame. InitBlitter has to
// succeed before SetBlitterPalette, which does nothing without a lookup table, and the palette has
// to be set before drawing, because a new table is all zeros. For the hq scalers the table
// produces RGB565 whatever the target is; 2- and 3-byte targets then get a further XRGB buffer and
// the conversions at the end. Each InitBlitter call starts by discarding the previous state, so
// the palette must be set again after it.
BlitterState Blitter;

namespace {

constexpr uint32_t kRgb565Masks[3] = {0xF800, 0x07E0, 0x001F};

void Free(void* p) { std::free(p); }

template <typename T>
T* AllocateZeroed(uint32_t bytes) {
  return static_cast<T*>(std::calloc(bytes, 1));
}

inline void Store16(uint8_t* p, uint32_t v) {
  uint16_t half = static_cast<uint16_t>(v);
  std::memcpy(p, &half, 2);
}

}  // namespace

int32_t SpecialScaleFactor(int32_t special) {
  switch (special) {
    case SPECIAL_HQ2X:
    case SPECIAL_SCALE2X:
      return 2;
    case SPECIAL_HQ3X:
    case SPECIAL_SCALE3X:
      return 3;
    default:
      return 1;
  }
}

void GetMaskShifts(uint32_t mask, int32_t* left, int32_t* right) {
  int32_t low = 0;
  int32_t bits = 0;
  // A zero mask has no lowest bit to find, so it skips the search and gets shifts 0 and 8, which
  // turn an 8-bit value into 0. For 0x07E0 the result is left 5 and right 2: 255 becomes 63 << 5 =
  // 0x07E0.
  if (mask) {
    while (!(mask & (1u << low))) low++;
    for (uint32_t m = mask; m; m &= m - 1) bits++;
  }
  *left = low;
  // Components wider than 8 bits would need a left shift; a negative shift count is
  // undefined, so such masks get the 8 bits at their bottom.
  *right = bits >= 8 ? 0 : 8 - bits;
}

void ShutdownBlitter() {
  // The tables are freed by scaler, so this has to happen before the reset below clears special.
  // The reset also nulls the pointers, which makes a repeated call harmless.
  if (IsHqSpecial(Blitter.special)) FreeHqTables(Blitter.special);
  Free(Blitter.lookup);
  Free(Blitter.scaleBuffer);
  Free(Blitter.rgb565Buffer);
  Free(Blitter.xrgbBuffer);
  Blitter = BlitterState{};
}

int32_t InitBlitter(int32_t bytesPerPixel, uint32_t rmask, uint32_t gmask, uint32_t bmask, int32_t effect,
                    int32_t special) {
  ShutdownBlitter();
  if (special < SPECIAL_NONE || special > SPECIAL_SCALE3X) special = SPECIAL_NONE;
  uint32_t masks[3] = {rmask, gmask, bmask};
  const uint32_t factor = static_cast<uint32_t>(SpecialScaleFactor(special));

  if (IsScaleSpecial(special)) {
    Blitter.scaleBuffer = AllocateZeroed<uint8_t>(factor * kFrameWidth * factor * kFrameHeight);
    if (!Blitter.scaleBuffer) return 0;
  }
  if (IsHqSpecial(special)) {
    if (bytesPerPixel == 1) return 0;
    if (bytesPerPixel == 2 || bytesPerPixel == 3) {
      // The real target's size and shifts are kept here because bytesPerPixel and masks are
      // overwritten with the RGB565 ones below. A 4-byte target needs no such step, as the
      // magnifier writes its XRGB pixels straight to the surface.
      Blitter.targetBytesPerPixel = bytesPerPixel;
      for (int c = 0; c < 3; c++) GetMaskShifts(masks[c], &Blitter.targetLeft[c], &Blitter.targetRight[c]);
      if (bytesPerPixel == 2) {
        // Red starts at bit 16 of an XRGB pixel and green at bit 8, so one shift can drop both the
        // offset and the surplus bits. For an RGB565 target red gets 3 + 16 = 19; blue starts at
        // bit 0 and needs nothing added.
        Blitter.targetRight[0] += 16;
        Blitter.targetRight[1] += 8;
      }
      Blitter.xrgbBuffer = AllocateZeroed<uint32_t>(factor * kFrameWidth * factor * kFrameHeight * 4);
      if (!Blitter.xrgbBuffer) {
        ShutdownBlitter();
        return 0;
      }
    }
    bytesPerPixel = 2;
    std::memcpy(masks, kRgb565Masks, sizeof(masks));
    // The tables belong to the scaler from here on: ShutdownBlitter frees them.
    Blitter.special = special;
    if (!BuildHqTables(special)) {
      ShutdownBlitter();
      return 0;
    }
    Blitter.rgb565Buffer = AllocateZeroed<uint16_t>(kFrameWidth * kFrameHeight * 2);
    if (!Blitter.rgb565Buffer) {
      ShutdownBlitter();
      return 0;
    }
  }

  Blitter.special = special;
  Blitter.bytesPerPixel = bytesPerPixel;
  Blitter.effect = effect;
  if (bytesPerPixel < 2 || bytesPerPixel > 4) {
    ShutdownBlitter();
    return 0;
  }
  // Two-byte targets get an entry for every pair of indices, 262,144 bytes in all; the others need
  // just 256 colours.
  Blitter.lookup = AllocateZeroed<uint32_t>(bytesPerPixel == 2 ? 65536 * 4 : 256 * 4);
  if (!Blitter.lookup) {
    ShutdownBlitter();
    return 0;
  }
  for (int c = 0; c < 3; c++) {
    Blitter.masks[c] = masks[c];
    GetMaskShifts(masks[c], &Blitter.left[c], &Blitter.right[c]);
  }
  return 1;
}

void SetBlitterPalette(const uint8_t* palette) {
  if (!Blitter.lookup) return;
  const int32_t* l = Blitter.left;
  const int32_t* r = Blitter.right;
  if (Blitter.bytesPerPixel == 2) {
    uint32_t pixel[256];
    for (int i = 0; i < 256; i++) {
      const uint8_t* e = palette + i * 4;
      pixel[i] = (static_cast<uint32_t>(e[0] >> r[0]) << l[0] | static_cast<uint32_t>(e[1] >> r[1]) << l[1] |
                  static_cast<uint32_t>(e[2] >> r[2]) << l[2]) &
                 0xFFFF;
    }
    // The low byte of k is the left pixel: k = 0x0201 puts the colour of index 1 in the low half
    // and that of index 2 in the high half. For k below 256 the low half is that single index's
    // colour, which the one-pixel stores rely on.
    for (uint32_t k = 0; k < 65536; k++) Blitter.lookup[k] = pixel[k & 0xFF] | pixel[k >> 8] << 16;
  } else {
    for (int i = 0; i < 256; i++) {
      const uint8_t* e = palette + i * 4;
      // Only the left shifts apply here, so each component keeps its full 8 bits.
      Blitter.lookup[i] = static_cast<uint32_t>(e[0]) << l[0] | static_cast<uint32_t>(e[1]) << l[1] |
                          static_cast<uint32_t>(e[2]) << l[2];
    }
  }
}

void ConvertXrgbTo16(const uint32_t* src, uint8_t* dst, uint32_t width, uint32_t height, uint32_t pitch,
                     const int32_t rightShifts[3], const int32_t leftShifts[3]) {
  for (uint32_t y = 0; y < height; y++) {
    uint8_t* out = dst + y * pitch;
    for (uint32_t x = 0; x < width; x++) {
      uint32_t v = *src++;
      // With RGB565 shifts (right 19, 10, 3 and left 11, 5, 0), 0xFF8040 gives 0xF800 | 0x0400 |
      // 0x0008 = 0xFC08.
      uint32_t pixel = ((v & 0xFF) >> rightShifts[2] << leftShifts[2]) |
                       ((v & 0xFF00) >> rightShifts[1] << leftShifts[1]) |
                       ((v & 0xFF0000) >> rightShifts[0] << leftShifts[0]);
      Store16(out + x * 2, pixel);
    }
  }
}

void ConvertXrgbTo24(const uint32_t* src, uint8_t* dst, uint32_t width, uint32_t height, uint32_t pitch) {
  for (uint32_t y = 0; y < height; y++) {
    uint8_t* out = dst + y * pitch;
    for (uint32_t x = 0; x < width; x++) {
      uint32_t v = *src++;
      // Three bytes, never a 4-byte store: the last pixel of a line may end the surface.
      out[0] = static_cast<uint8_t>(v);
      out[1] = static_cast<uint8_t>(v >> 8);
      out[2] = static_cast<uint8_t>(v >> 16);
      out += 3;
    }
  }
}
