// Whole-image Scale2x / Scale3x / Scale4x: walks the source rows and hands each one with its
// neighbours to the row drivers. Pitches are in bytes; pixel size is 1, 2 or 4 bytes.
#pragma once
#include <cstdint>

// Factor 2, 3 or 4; any other factor, a null buffer, an unsupported pixel size, a pitch too
// small for the width, a misaligned row or an image below the factor's minimum (width 2,
// height 2; height 4 for factor 4) leaves the destination untouched.
void ScaleImage(int32_t factor, uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch,
                uint32_t pixelSize, uint32_t width, uint32_t height);
void ScaleImage2x(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t pixelSize,
                  uint32_t width, uint32_t height);
void ScaleImage3x(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t pixelSize,
                  uint32_t width, uint32_t height);
// Scale2x of the Scale2x enlargement; allocates a six-row work area for the call.
void ScaleImage4x(uint8_t* dst, uint32_t dstPitch, const uint8_t* src, uint32_t srcPitch, uint32_t pixelSize,
                  uint32_t width, uint32_t height);
// 0 when the image can be scaled by this factor with this pixel size, -1 otherwise.
int32_t CanScaleImage(int32_t factor, uint32_t pixelSize, uint32_t width, uint32_t height);
