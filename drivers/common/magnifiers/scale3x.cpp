// Scale3x rows: the border rule for the block's top and bottom rows, the centre rule for its
// middle row.
#include "drivers/common/magnifiers/scale3x.h"

#include <cassert>

namespace {

// Top row of each 3x3 block from (above, row, below); the bottom row is the same call with
// above and below exchanged.
template <typename T>
void Scale3xBorder(T* dst, const T* above, const T* row, const T* below, uint32_t count) {
  assert(count >= 2);
  for (uint32_t x = 0; x < count; x++) {
    // At either end of the row the pixel stands in for its missing neighbour, in the rows above
    // and below as well: at x = 0, l is 0, so a equals b and d equals e.
    const uint32_t l = x > 0 ? x - 1 : x, r = x + 1 < count ? x + 1 : x;
    const T a = above[l], b = above[x], c = above[r];
    const T d = row[l], e = row[x], f = row[r];
    const T h = below[x];
    T* out = dst + 3 * x;
    // Since d and f differ here, b can equal at most one of them, so at most one of the two
    // corners takes a neighbour's value.
    if (b != h && d != f) {
      out[0] = d == b ? d : e;
      // The middle pixel follows a joined corner only if the far upper pixel differs from e. With
      // b = d = 5, e = f = h = 1, it becomes 5 when c is 5 and stays 1 when c is 1.
      out[1] = ((d == b && e != c) || (b == f && e != a)) ? b : e;
      out[2] = b == f ? f : e;
    } else {
      out[0] = out[1] = out[2] = e;
    }
  }
}

// Exchanging above and below leaves this rule unchanged, so one call per source row is enough. The
// block's centre pixel is e in both branches.
template <typename T>
void Scale3xCentre(T* dst, const T* above, const T* row, const T* below, uint32_t count) {
  assert(count >= 2);
  for (uint32_t x = 0; x < count; x++) {
    const uint32_t l = x > 0 ? x - 1 : x, r = x + 1 < count ? x + 1 : x;
    const T a = above[l], b = above[x], c = above[r];
    const T d = row[l], e = row[x], f = row[r];
    const T g = below[l], h = below[x], i = below[r];
    T* out = dst + 3 * x;
    if (b != h && d != f) {
      // With b = d = 7 and e = f = h = 1, this pixel becomes 7 when g is 7 and stays 1 when g is
      // 1.
      out[0] = ((d == b && e != g) || (d == h && e != a)) ? d : e;
      out[1] = e;
      out[2] = ((b == f && e != i) || (h == f && e != c)) ? f : e;
    } else {
      out[0] = out[1] = out[2] = e;
    }
  }
}

template <typename T>
void Scale3xRows(T* dst0, T* dst1, T* dst2, const T* above, const T* row, const T* below, uint32_t count) {
  assert(count >= 2);
  Scale3xBorder(dst0, above, row, below, count);
  Scale3xCentre(dst1, above, row, below, count);
  Scale3xBorder(dst2, below, row, above, count);
}

}  // namespace

void Scale3xRows8(uint8_t* dst0, uint8_t* dst1, uint8_t* dst2, const uint8_t* above, const uint8_t* row,
                  const uint8_t* below, uint32_t count) {
  Scale3xRows(dst0, dst1, dst2, above, row, below, count);
}
void Scale3xRows16(uint16_t* dst0, uint16_t* dst1, uint16_t* dst2, const uint16_t* above,
                   const uint16_t* row, const uint16_t* below, uint32_t count) {
  Scale3xRows(dst0, dst1, dst2, above, row, below, count);
}
void Scale3xRows32(uint32_t* dst0, uint32_t* dst1, uint32_t* dst2, const uint32_t* above,
                   const uint32_t* row, const uint32_t* below, uint32_t count) {
  Scale3xRows(dst0, dst1, dst2, above, row, below, count);
}
