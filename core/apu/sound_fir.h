// The decimator's low-pass designs: twelve half-tables of a symmetric FIR that takes the
// per-CPU-cycle mix down to the output rate.
#pragma once

#include <cstdint>

constexpr int32_t kFirTapsHigh = 484;      // quality 1
constexpr int32_t kFirTapsHighest = 1024;  // quality 2
constexpr int32_t kFirTapSum = 1048576;    // the taps of a full table add up to this

// Taps of a full table for the quality (2, or anything else for quality 1).
inline int32_t FirTapCount(int32_t quality) { return quality == 2 ? kFirTapsHighest : kFirTapsHigh; }

// The half-table for a quality, system (pal non-zero) and output rate (48000 and 96000
// have their own designs, every other rate uses the 44100 one): FirTapCount / 2 entries,
// entry 0 the outermost tap, the last entry the centre tap. Built on first use and kept.
const int32_t* SoundFirHalfTable(int32_t quality, int32_t pal, int32_t rate);
