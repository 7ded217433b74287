// The bank registers of iNES 33, which iNES 48 has too (at the same addresses, without the
// mirroring bit in the first PRG value).
#pragma once

#include <cstdint>

// $8000/$8001 two 8 KB PRG banks, $8002/$8003 two 2 KB CHR banks, $A000-$A003 four 1 KB CHR
// banks (address lines 0, 1, 12-15 decoded); other addresses change nothing.
void WriteMapper33Banks(uint32_t address, uint8_t value);
