// The blitter's calls of the pixel-art magnifiers: Scale2x and Scale3x on the frame's
// palette indices, hq2x and hq3x from the RGB565 buffer to XRGB.
#include <cstdint>

#include "drivers/common/magnifiers/hq2x.h"
#include "drivers/common/magnifiers/hq3x.h"
#include "drivers/common/magnifiers/scalebit.h"
#include "drivers/common/video/blit.h"

void MagnifyIndexed(int32_t factor, uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                    uint32_t width, uint32_t height) {
  if (factor != 2 && factor != 3) return;
  ScaleImage(factor, dst, dstPitch, src, srcPitch, 1, width, height);
}

int32_t BuildHqTables(int32_t special) {
  if (special == SPECIAL_HQ2X) return BuildHq2xTables();
  if (special == SPECIAL_HQ3X) return BuildHq3xTables();
  return 1;
}

void FreeHqTables(int32_t special) {
  if (special == SPECIAL_HQ2X) FreeHq2xTables();
  if (special == SPECIAL_HQ3X) FreeHq3xTables();
}

void MagnifyHq(int32_t special, const uint16_t* src, uint8_t* dst, uint32_t width, uint32_t height,
               uint32_t dstPitch) {
  if (special == SPECIAL_HQ2X) ApplyHq2x(src, dst, width, height, dstPitch);
  if (special == SPECIAL_HQ3X) ApplyHq3x(src, dst, width, height, dstPitch);
}
