// The hq magnifiers' tables and image walk.
#include "drivers/common/magnifiers/hq_common.h"

#include <cstdlib>

// Two 65536-entry tables hold the colour and YUV word of every RGB565 value, so the image walk
// converts nothing itself. RunHq gathers nine neighbours, looks up both words for each and calls
// the routine at the index HqPatternOf returns. The pointers must be null or from malloc on entry,
// because an incomplete pair is freed before both are allocated again.
int32_t AllocateHqTables(HqTables& tables) {
  if (tables.colour && tables.yuv) return 1;
  ReleaseHqTables(tables);
  tables.colour = static_cast<uint32_t*>(std::malloc(65536 * sizeof(uint32_t)));
  tables.yuv = static_cast<uint32_t*>(std::malloc(65536 * sizeof(uint32_t)));
  if (!tables.colour || !tables.yuv) {
    ReleaseHqTables(tables);
    return 0;
  }
  for (uint32_t i = 0; i < 65536; i++) {
    tables.colour[i] = HqColourOf(i);
    tables.yuv[i] = HqYuvOf(i);
  }
  return 1;
}

void ReleaseHqTables(HqTables& tables) {
  std::free(tables.colour);
  std::free(tables.yuv);
  tables.colour = nullptr;
  tables.yuv = nullptr;
}

uint32_t HqPatternOf(const HqNeighbourhood& n) {
  // Skipping 5 puts neighbour 6 at bit 4: if only neighbours 2 and 6 differ, the pattern is 2 + 16
  // = 18.
  constexpr int kOrder[8] = {1, 2, 3, 4, 6, 7, 8, 9};
  uint32_t pattern = 0;
  for (int i = 0; i < 8; i++) {
    const int k = kOrder[i];
    if (n.w[k] != n.w[5] && HqYuvDiffers(n.y[k], n.y[5])) pattern |= 1u << i;
  }
  return pattern;
}

void RunHq(const HqTables& tables, const HqCaseRoutine* cases, uint32_t factor, const uint16_t* src,
           void* dst, uint32_t width, uint32_t height, uint32_t dstPitch) {
  if (!tables.colour || !tables.yuv || !src || !dst || width == 0 || height == 0) return;
  // The product needs 64 bits: a width of 0x40000000 with factor 2 would wrap to 0 and let a short
  // pitch pass.
  if (static_cast<uint64_t>(dstPitch) < static_cast<uint64_t>(width) * factor * 4) return;
  const uint32_t pitch = dstPitch;
  HqNeighbourhood n;
  for (uint32_t y = 0; y < height; y++) {
    const uint16_t* row = src + static_cast<size_t>(y) * width;
    const uint16_t* above = y > 0 ? row - width : row;
    const uint16_t* below = y + 1 < height ? row + width : row;
    uint8_t* out = static_cast<uint8_t*>(dst) + static_cast<size_t>(y) * factor * pitch;
    for (uint32_t x = 0; x < width; x++, out += factor * 4) {
      const uint32_t left = x > 0 ? x - 1 : x;
      const uint32_t right = x + 1 < width ? x + 1 : x;
      n.w[1] = above[left], n.w[2] = above[x], n.w[3] = above[right];
      n.w[4] = row[left], n.w[5] = row[x], n.w[6] = row[right];
      n.w[7] = below[left], n.w[8] = below[x], n.w[9] = below[right];
      for (int k = 1; k <= 9; k++) {
        n.y[k] = tables.yuv[n.w[k]];
        n.c[k] = tables.colour[n.w[k]];
      }
      cases[HqPatternOf(n)](n, out, pitch);
    }
  }
}
