// Scale3x row drivers: each source row becomes three destination rows of 3x3 blocks, the
// border rows and the centre row each from their own rule. Exact pixel values, no mixing.
#pragma once
#include <cstdint>

// Destination rows 0, 1 and 2 of one source row; count >= 2 pixels.
void Scale3xRows8(uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, const uint8_t* above, const uint8_t* row,
                  const uint8_t* below, uint32_t count);
void Scale3xRows16(uint16_t* dst0, uint16_t* dst1, uint16_t* dst2, const uint16_t* above,
                   const uint16_t* row, const uint16_t* below, uint32_t count);
void Scale3xRows32(uint32_t* dst0, uint32_t* dst1, uint32_t* dst2, const uint32_t* above,
                   const uint32_t* row, const uint32_t* below, uint32_t count);
