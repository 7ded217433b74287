// Scale2x row drivers: each source row becomes two destination rows, corners of each 2x2
// block taking a neighbour's exact value where two edges meet. Pixels are compared as whole
// values, never mixed, so the same code serves palette indices and colours.
#pragma once
#include <cstdint>

// Destination rows 0 and 1 of one source row; above/row/below are the source rows (the caller
// passes the row itself at the image's top and bottom). count >= 2 pixels.
void Scale2xRows8(uint8_t* dst0, uint8_t* dst1, const uint8_t* above, const uint8_t* row,
                  const uint8_t* below, uint32_t count);
void Scale2xRows16(uint16_t* dst0, uint16_t* dst1, const uint16_t* above, const uint16_t* row,
                   const uint16_t* below, uint32_t count);
void Scale2xRows32(uint32_t* dst0, uint32_t* dst1, const uint32_t* above, const uint32_t* row,
                   const uint32_t* below, uint32_t count);

// The same results eight bytes at a time; rows that are not a whole number of 8-byte groups
// or shorter than 16 bytes go to the plain drivers above.
void Scale2xRows8Mmx(uint8_t* dst0, uint8_t* dst1, const uint8_t* above, const uint8_t* row,
                     const uint8_t* below, uint32_t count);
void Scale2xRows16Mmx(uint16_t* dst0, uint16_t* dst1, const uint16_t* above, const uint16_t* row,
                      const uint16_t* below, uint32_t count);
void Scale2xRows32Mmx(uint32_t* dst0, uint32_t* dst1, const uint32_t* above, const uint32_t* row,
                      const uint32_t* below, uint32_t count);
