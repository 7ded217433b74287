// The whole-image front end of Scale2x and Scale3x: every source row with the rows above and
// below it (the row itself at the image's top and bottom) goes to the row driver of the pixel
// size; factor 4 runs Scale2x on Scale2x's rows as they come out.
#include "drivers/common/magnifiers/scalebit.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "drivers/common/magnifiers/scale2x.h"
#include "drivers/common/magnifiers/scale3x.h"

namespace {

// The caller's buffers fit the image: no null pointer, rows aligned to the pixel size, both
// pitches long enough for their rows, and the image at least minWidth x minHeight.
bool ArgumentsFit(uint32_t factor, uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                  uint32_t pixelSize, uint32_t width, uint32_t height, uint32_t minHeight) {
  if (!dst || !src) return false;
  if (pixelSize != 1 && pixelSize != 2 && pixelSize != 4) return false;
  if (width < 2 || height < minHeight) return false;
  // The product is taken in 64 bits because in 32 bits a width of 0x40000000 with 4-byte pixels
  // would wrap to 0 and pass the pitch test.
  const uint64_t srcRow = static_cast<uint64_t>(width) * pixelSize;
  if (srcPitch < srcRow || static_cast<uint64_t>(dstPitch) < srcRow * factor) return false;
  // The pixel size is a power of two here, so the mask is 0, 1 or 3. A low bit set in either
  // pointer or either pitch survives the OR; a pitch of 642 with 4-byte pixels leaves 2 and is
  // refused. Aligned bases and pitches together keep every row aligned.
  const uintptr_t align = pixelSize - 1;
  return ((reinterpret_cast<uintptr_t>(dst) | reinterpret_cast<uintptr_t>(src) | dstPitch | srcPitch) & align) == 0;
}

// The 64-bit index makes the offset a 64-bit product. With pitch 0 and index 0 this is just a
// cast, which ScaleImage3x uses for source rows it has already located.
template <typename T>
T* Row(uint8_t* base, uint32_t pitch, uint64_t index) {
  return reinterpret_cast<T*>(base + index * pitch);
}
template <typename T>
const T* Row(const uint8_t* base, uint32_t pitch, uint64_t index) {
  return reinterpret_cast<const T*>(base + index * pitch);
}

// The default case means 4-byte pixels: callers have passed ArgumentsFit, which admits only 1, 2
// and 4 and checks the alignment these casts rely on.
void Scale2xRowsOfSize(uint32_t pixelSize, uint8_t* d0, uint8_t* d1, const uint8_t* above, const uint8_t* row,
                       const uint8_t* below, uint32_t count) {
  switch (pixelSize) {
    case 1:
      Scale2xRows8Mmx(d0, d1, above, row, below, count);
      break;
    case 2:
      Scale2xRows16Mmx(reinterpret_cast<uint16_t*>(d0), reinterpret_cast<uint16_t*>(d1),
                       reinterpret_cast<const uint16_t*>(above), reinterpret_cast<const uint16_t*>(row),
                       reinterpret_cast<const uint16_t*>(below), count);
      break;
    default:
      Scale2xRows32Mmx(reinterpret_cast<uint32_t*>(d0), reinterpret_cast<uint32_t*>(d1),
                       reinterpret_cast<const uint32_t*>(above), reinterpret_cast<const uint32_t*>(row),
                       reinterpret_cast<const uint32_t*>(below), count);
      break;
  }
}

// Factor 4 from a six-row work area: three pairs of Scale2x rows (source rows y - 1, y and
// y + 1 in turn), from which each pair's rows are enlarged again.
void ScaleImage4xBuffered(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                          uint32_t pixelSize, uint32_t width, uint32_t height, uint8_t* work, uint32_t workPitch) {
  assert(height >= 4);
  // Doubling cannot wrap, because ArgumentsFit has already made four times the row's bytes fit in
  // the 32-bit dstPitch.
  const uint32_t wide = width * 2;
  // Source row y owns slot y % 3, so three consecutive rows never share one. Making row 5 fills
  // slot 2 and replaces row 2, while rows 3 and 4 stay in slots 0 and 1. The offset is 32-bit
  // arithmetic, which relies on the limit ScaleImage4x puts on workPitch.
  auto pairRow = [&](uint32_t y, uint32_t k) { return work + ((y % 3) * 2 + k) * workPitch; };
  auto makePair = [&](uint32_t y) {
    const uint8_t* row = src + static_cast<uint64_t>(y) * srcPitch;
    const uint8_t* above = y > 0 ? row - srcPitch : row;
    const uint8_t* below = y + 1 < height ? row + srcPitch : row;
    Scale2xRowsOfSize(pixelSize, pairRow(y, 0), pairRow(y, 1), above, row, below, width);
  };
  // The loop only ever makes the pair after the current one, so the first pair has to exist
  // beforehand.
  makePair(0);
  for (uint32_t y = 0; y < height; y++) {
    // This must come before the rows are used, since below points into the next pair. It
    // overwrites the pair of y - 2, which is no longer needed.
    if (y + 1 < height) makePair(y + 1);
    const uint8_t* top = pairRow(y, 0);
    const uint8_t* bottom = pairRow(y, 1);
    // The neighbours are rows of the doubled image, not of the source: above is the second row of
    // the previous pair and below the first row of the next. At the image's top and bottom the row
    // stands in for itself.
    const uint8_t* above = y > 0 ? pairRow(y - 1, 1) : top;
    const uint8_t* below = y + 1 < height ? pairRow(y + 1, 0) : bottom;
    uint8_t* out = dst + static_cast<uint64_t>(y) * 4 * dstPitch;
    // Doubled rows 2y and 2y + 1 each give two output rows, so source row 3 fills output rows 12
    // to 15.
    Scale2xRowsOfSize(pixelSize, out, out + dstPitch, above, top, bottom, wide);
    Scale2xRowsOfSize(pixelSize, out + 2 * dstPitch, out + 3 * dstPitch, top, bottom, below, wide);
  }
}

}  // namespace

void ScaleImage(int32_t factor, uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                uint32_t pixelSize, uint32_t width, uint32_t height) {
  switch (factor) {
    case 2: ScaleImage2x(dst, dstPitch, src, srcPitch, pixelSize, width, height); break;
    case 3: ScaleImage3x(dst, dstPitch, src, srcPitch, pixelSize, width, height); break;
    case 4: ScaleImage4x(dst, dstPitch, src, srcPitch, pixelSize, width, height); break;
    default: break;
  }
}

void ScaleImage2x(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t pixelSize,
                  uint32_t width, uint32_t height) {
  // The check precedes any write, which is what leaves the destination untouched on refusal. The
  // buffers must not overlap, as later source rows are read after earlier output has been written.
  if (!ArgumentsFit(2, dst, dstPitch, src, srcPitch, pixelSize, width, height, 2)) return;
  assert(height >= 2);
  for (uint32_t y = 0; y < height; y++) {
    const uint8_t* row = src + static_cast<uint64_t>(y) * srcPitch;
    const uint8_t* above = y > 0 ? row - srcPitch : row;
    const uint8_t* below = y + 1 < height ? row + srcPitch : row;
    uint8_t* out = dst + static_cast<uint64_t>(y) * 2 * dstPitch;
    Scale2xRowsOfSize(pixelSize, out, out + dstPitch, above, row, below, width);
  }
  // The word drivers use no MMX registers, so there is no MMX state to clear here.
}

void ScaleImage3x(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t pixelSize,
                  uint32_t width, uint32_t height) {
  if (!ArgumentsFit(3, dst, dstPitch, src, srcPitch, pixelSize, width, height, 2)) return;
  assert(height >= 2);
  for (uint32_t y = 0; y < height; y++) {
    const uint8_t* row = src + static_cast<uint64_t>(y) * srcPitch;
    const uint8_t* above = y > 0 ? row - srcPitch : row;
    const uint8_t* below = y + 1 < height ? row + srcPitch : row;
    uint8_t* out = dst + static_cast<uint64_t>(y) * 3 * dstPitch;
    switch (pixelSize) {
      case 1:
        Scale3xRows8(out, out + dstPitch, out + 2 * dstPitch, above, row, below, width);
        break;
      case 2:
        Scale3xRows16(Row<uint16_t>(out, dstPitch, 0), Row<uint16_t>(out, dstPitch, 1),
                      Row<uint16_t>(out, dstPitch, 2), Row<uint16_t>(above, 0, 0), Row<uint16_t>(row, 0, 0),
                      Row<uint16_t>(below, 0, 0), width);
        break;
      default:
        Scale3xRows32(Row<uint32_t>(out, dstPitch, 0), Row<uint32_t>(out, dstPitch, 1),
                      Row<uint32_t>(out, dstPitch, 2), Row<uint32_t>(above, 0, 0), Row<uint32_t>(row, 0, 0),
                      Row<uint32_t>(below, 0, 0), width);
        break;
    }
  }
}

void ScaleImage4x(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t pixelSize,
                  uint32_t width, uint32_t height) {
  if (!ArgumentsFit(4, dst, dstPitch, src, srcPitch, pixelSize, width, height, 4)) return;
  // Rounds the doubled row up to whole 8-byte groups: 5 one-byte pixels need 10 bytes and get 16.
  // Each work row then starts at a multiple of 8 from the base, which suits 2-byte and 4-byte
  // pixels.
  const uint64_t workPitch = (static_cast<uint64_t>(pixelSize) * width * 2 + 7) / 8 * 8;
  // Keeps the size of all six rows, and so every offset computed by pairRow, within 32 bits.
  if (workPitch > UINT32_MAX / 6) return;
  auto* work = static_cast<uint8_t*>(std::malloc(workPitch * 6));
  if (!work) return;
  ScaleImage4xBuffered(dst, dstPitch, src, srcPitch, pixelSize, width, height, work,
                       static_cast<uint32_t>(workPitch));
  std::free(work);
}

// For factors 2 and 4 this is stricter than ScaleImage: it wants rows the 8-byte drivers take
// without falling back. A width of 20 with 1-byte pixels gives -1 here, yet ScaleImage2x would
// scale it through the plain drivers.
int32_t CanScaleImage(int32_t factor, uint32_t pixelSize, uint32_t width, uint32_t height) {
  if (factor != 2 && factor != 3 && factor != 4) return -1;
  if (pixelSize != 1 && pixelSize != 2 && pixelSize != 4) return -1;
  if (height < (factor == 4 ? 4u : 2u)) return -1;
  if (factor == 3) return width >= 2 ? 0 : -1;
  // At least 16 bytes and whole 8-byte groups: for 2-byte pixels, a width of 8 or more divisible
  // by 4. The pixel size test above must come first, since 0 would divide by zero here.
  if (width < 16 / pixelSize || width % (8 / pixelSize) != 0) return -1;
  return 0;
}
