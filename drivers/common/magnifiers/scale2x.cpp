// Scale2x rows: plain per-pixel drivers and 8-byte-word drivers giving the same pixels.
#include "drivers/common/magnifiers/scale2x.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace {

// One output row of 2 x count pixels. For the top row pass (above, row, below), for the
// bottom row (below, row, above): the rule is the same with up and down exchanged. The row's
// ends use the pixel itself as the missing left or right neighbour.
template <typename T>
void Scale2xKernel(T* dst, const T* above, const T* row, const T* below, uint32_t count) {
  assert(count >= 2);
  for (uint32_t x = 0; x < count; x++) {
    const T b = above[x], e = row[x], h = below[x];
    const T d = row[x > 0 ? x - 1 : x], f = row[x + 1 < count ? x + 1 : x];
    if (b != h && d != f) {
      dst[2 * x] = d == b ? d : e;
      dst[2 * x + 1] = b == f ? f : e;
    } else {
      dst[2 * x] = e;
      dst[2 * x + 1] = e;
    }
  }
}

template <typename T>
void Scale2xRows(T* dst0, T* dst1, const T* above, const T* row, const T* below, uint32_t count) {
  assert(count >= 2);
  Scale2xKernel(dst0, above, row, below, count);
  Scale2xKernel(dst1, below, row, above, count);
}

// ---- Eight bytes at a time ---------------------------------------------------------------
// Pixels are packed little-endian into 64-bit words, pixel 0 in the low bytes; comparisons
// give all-ones masks per equal pixel.
static_assert(std::endian::native == std::endian::little, "the word drivers pack pixels little-endian");

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHigh = 0x8080808080808080ull;

template <unsigned Size>
inline uint64_t EqualMask(uint64_t a, uint64_t b) {
  const uint64_t x = a ^ b;
  const uint64_t zero = ~(((x & kLow7) + kLow7) | x) & kHigh;  // bit 7 of each zero byte
  const uint64_t bytes = (zero >> 7) * 0xFF;
  if constexpr (Size == 1) {
    return bytes;
  } else if constexpr (Size == 2) {
    const uint64_t low = bytes & (bytes >> 8) & 0x00FF00FF00FF00FFull;
    return low | (low << 8);
  } else {
    const uint64_t low = bytes & (bytes >> 8) & (bytes >> 16) & (bytes >> 24) & 0x000000FF000000FFull;
    return low * 0x01010101ull;
  }
}

inline uint64_t Select(uint64_t mask, uint64_t ifSet, uint64_t ifClear) {
  return (ifSet & mask) | (ifClear & ~mask);
}

inline uint64_t Load(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline void Store(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// The low half's pixels spread to every other pixel slot of a word.
template <unsigned Size>
inline uint64_t Spread(uint64_t v) {
  v &= 0xFFFFFFFFull;
  if constexpr (Size == 4) return v;
  v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
  if constexpr (Size == 2) return v;
  return (v | (v << 8)) & 0x00FF00FF00FF00FFull;
}

// Pixels e0[i], e1[i] side by side: two words of output.
template <unsigned Size>
inline void StorePairs(uint8_t* dst, uint64_t e0, uint64_t e1) {
  Store(dst, Spread<Size>(e0) | (Spread<Size>(e1) << (8 * Size)));
  Store(dst + 8, Spread<Size>(e0 >> 32) | (Spread<Size>(e1 >> 32) << (8 * Size)));
}

template <unsigned Size>
void Scale2xKernelWords(uint8_t* dst, const uint8_t* above, const uint8_t* row, const uint8_t* below,
                        uint32_t bytes) {
  constexpr unsigned kShift = 8 * Size;
  for (uint32_t i = 0; i < bytes; i += 8) {
    const uint64_t b = Load(above + i), e = Load(row + i), h = Load(below + i);
    uint64_t d, f;
    if (i > 0) {
      d = Load(row + i - Size);
    } else {
      uint64_t first = 0;
      std::memcpy(&first, row, Size);
      d = (e << kShift) | first;
    }
    if (i + 8 < bytes) {
      f = Load(row + i + Size);
    } else {
      uint64_t last = 0;
      std::memcpy(&last, row + bytes - Size, Size);
      f = (e >> kShift) | (last << (64 - kShift));
    }
    const uint64_t edge = ~(EqualMask<Size>(b, h) | EqualMask<Size>(d, f));
    const uint64_t e0 = Select(edge & EqualMask<Size>(d, b), d, e);
    const uint64_t e1 = Select(edge & EqualMask<Size>(b, f), f, e);
    StorePairs<Size>(dst + 2 * i, e0, e1);
  }
}

template <unsigned Size, typename T>
void Scale2xRowsWords(T* dst0, T* dst1, const T* above, const T* row, const T* below, uint32_t count) {
  assert(count >= 2);
  const uint32_t bytes = count * Size;
  if (bytes % 8 != 0 || bytes < 16) {
    Scale2xRows(dst0, dst1, above, row, below, count);
    return;
  }
  const auto* a = reinterpret_cast<const uint8_t*>(above);
  const auto* r = reinterpret_cast<const uint8_t*>(row);
  const auto* b = reinterpret_cast<const uint8_t*>(below);
  Scale2xKernelWords<Size>(reinterpret_cast<uint8_t*>(dst0), a, r, b, bytes);
  Scale2xKernelWords<Size>(reinterpret_cast<uint8_t*>(dst1), b, r, a, bytes);
}

}  // namespace

void Scale2xRows8(uint8_t* dst0, uint8_t* dst1, const uint8_t* above, const uint8_t* row,
                  const uint8_t* below, uint32_t count) {
  Scale2xRows(dst0, dst1, above, row, below, count);
}
void Scale2xRows16(uint16_t* dst0, uint16_t* dst1, const uint16_t* above, const uint16_t* row,
                   const uint16_t* below, uint32_t count) {
  Scale2xRows(dst0, dst1, above, row, below, count);
}
void Scale2xRows32(uint32_t* dst0, uint32_t* dst1, const uint32_t* above, const uint32_t* row,
                   const uint32_t* below, uint32_t count) {
  Scale2xRows(dst0, dst1, above, row, below, count);
}

void Scale2xRows8Mmx(uint8_t* dst0, uint8_t* dst1, const uint8_t* above, const uint8_t* row,
                     const uint8_t* below, uint32_t count) {
  Scale2xRowsWords<1>(dst0, dst1, above, row, below, count);
}
void Scale2xRows16Mmx(uint16_t* dst0, uint16_t* dst1, const uint16_t* above, const uint16_t* row,
                      const uint16_t* below, uint32_t count) {
  Scale2xRowsWords<2>(dst0, dst1, above, row, below, count);
}
void Scale2xRows32Mmx(uint32_t* dst0, uint32_t* dst1, const uint32_t* above, const uint32_t* row,
                      const uint32_t* below, uint32_t count) {
  Scale2xRowsWords<4>(dst0, dst1, above, row, below, count);
}
