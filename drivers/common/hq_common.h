// What hq2x and hq3x share: the RGB565 colour and YUV tables, the colour-difference test, the
// weighted means on packed XRGB words, the rules that classify a block corner's neighbourhood,
// and the image walk that hands each pixel's neighbourhood to a per-pattern case routine.
//
// Neighbours are numbered like a keypad turned upside down: 1 2 3 above, 4 5 6 on the row
// (5 the pixel itself), 7 8 9 below. A pattern has one bit per neighbour that differs from
// the pixel: 1, 2, 4, 8, 16, 32, 64, 128 for neighbours 1, 2, 3, 4, 6, 7, 8, 9.
//
// Each magnifier states its output rules once, for the top-left corner of its block (and,
// for hq3x, the top edge); the other corners and edges are the same rules turned by a
// quarter, a half or three quarters, so an image turned or mirrored magnifies to the turned
// or mirrored result. The rules are evaluated at compile time into one routine per pattern.
#pragma once
#include <cstdint>
#include <cstring>

// ---- Tables ------------------------------------------------------------------------------

struct HqTables {
  uint32_t* colour;  // RGB565 -> 0x00RRGGBB, the channels' low 3, 2 and 3 bits zero
  uint32_t* yuv;     // RGB565 -> (Y << 16) + (U << 8) + V
};

constexpr uint32_t HqColourOf(uint32_t i) {
  return ((i & 0xF800) << 8) + ((i & 0x07E0) << 5) + ((i & 0x001F) << 3);
}

constexpr uint32_t HqYuvOf(uint32_t i) {
  const int32_t r = static_cast<int32_t>((i & 0xF800) >> 11) * 8;
  const int32_t g = static_cast<int32_t>((i & 0x07E0) >> 5) * 4;
  const int32_t b = static_cast<int32_t>(i & 0x001F) * 8;
  const int32_t y = (r + g + b) >> 2;
  const int32_t u = 128 + ((r - b) >> 2);
  const int32_t v = 128 + ((2 * g - r - b) >> 3);
  return (static_cast<uint32_t>(y) << 16) + (static_cast<uint32_t>(u) << 8) + static_cast<uint32_t>(v);
}

// Allocates and fills both tables; 1, or 0 (with neither allocated) when memory ran out.
// Tables already built are kept.
int32_t AllocateHqTables(HqTables& tables);
void ReleaseHqTables(HqTables& tables);

// Two YUV entries count as different colours past these distances (Y, U and V fields).
constexpr int32_t kHqYThreshold = 0x300000;
constexpr int32_t kHqUThreshold = 0x000700;
constexpr int32_t kHqVThreshold = 0x000006;

inline bool HqYuvDiffers(uint32_t a, uint32_t b) {
  const int32_t dy = static_cast<int32_t>(a & 0xFF0000) - static_cast<int32_t>(b & 0xFF0000);
  const int32_t du = static_cast<int32_t>(a & 0x00FF00) - static_cast<int32_t>(b & 0x00FF00);
  const int32_t dv = static_cast<int32_t>(a & 0x0000FF) - static_cast<int32_t>(b & 0x0000FF);
  return dy > kHqYThreshold || -dy > kHqYThreshold || du > kHqUThreshold || -du > kHqUThreshold ||
         dv > kHqVThreshold || -dv > kHqVThreshold;
}

// ---- Weighted means on packed colours ------------------------------------------------------
// Colour-table values have zero low bits in every channel, so a mean whose weights sum to 2
// or 4 can be taken on the whole word: no channel's sum reaches into its neighbour. Other
// means work on red+blue and green separately.

inline uint32_t HqMix31(uint32_t a, uint32_t b) { return (a * 3 + b) >> 2; }
inline uint32_t HqMix211(uint32_t a, uint32_t b, uint32_t c) { return (a * 2 + b + c) >> 2; }
inline uint32_t HqMix11(uint32_t a, uint32_t b) { return (a + b) >> 1; }
inline uint32_t HqMix71(uint32_t a, uint32_t b) {
  return ((((a & 0xFF00FF) * 7 + (b & 0xFF00FF)) >> 3) & 0xFF00FF) +
         ((((a & 0x00FF00) * 7 + (b & 0x00FF00)) >> 3) & 0x00FF00);
}
inline uint32_t HqMix277(uint32_t a, uint32_t b, uint32_t c) {
  return ((((a & 0xFF00FF) * 2 + ((b & 0xFF00FF) + (c & 0xFF00FF)) * 7) >> 4) & 0xFF00FF) +
         ((((a & 0x00FF00) * 2 + ((b & 0x00FF00) + (c & 0x00FF00)) * 7) >> 4) & 0x00FF00);
}

// A weighted mean of neighbours: weight[k] for neighbour k, the weights summing to 1 << shift.
struct HqFormula {
  uint8_t weight[10];
  uint8_t shift;
};

template <HqFormula F>
inline uint32_t HqMix(const uint32_t* c) {
  if constexpr (F.shift <= 2) {
    uint32_t sum = 0;
    for (int k = 1; k <= 9; k++)
      if (F.weight[k]) sum += F.weight[k] * c[k];
    return sum >> F.shift;
  } else {
    uint32_t redBlue = 0, green = 0;
    for (int k = 1; k <= 9; k++) {
      if (F.weight[k]) {
        redBlue += F.weight[k] * (c[k] & 0xFF00FF);
        green += F.weight[k] * (c[k] & 0x00FF00);
      }
    }
    return ((redBlue >> F.shift) & 0xFF00FF) + ((green >> F.shift) & 0x00FF00);
  }
}

// One output pixel: up to two colour-difference tests between neighbours (a pair 0,0 is no
// test) choose one of four formulas, index bit 0 set when the first pair differs, bit 1 when
// the second does.
struct HqRule {
  uint8_t firstA, firstB, secondA, secondB;
  HqFormula formula[4];
};

// ---- Neighbourhood frames ------------------------------------------------------------------
// A frame turns the rules' top-left view onto one corner: 0 as is, 1 a quarter turn
// clockwise, 2 a half turn, 3 a quarter turn anticlockwise, 4 mirrored left to right.

constexpr int HqMapPosition(int frame, int q) {
  const int r = (q - 1) / 3, c = (q - 1) % 3;
  int nr = r, nc = c;
  switch (frame) {
    case 1: nr = c, nc = 2 - r; break;
    case 2: nr = 2 - r, nc = 2 - c; break;
    case 3: nr = 2 - c, nc = r; break;
    case 4: nc = 2 - c; break;
    default: break;
  }
  return nr * 3 + nc + 1;
}

constexpr uint32_t HqBitOf(int q) {
  constexpr uint32_t bits[10] = {0, 1, 2, 4, 8, 0, 16, 32, 64, 128};
  return bits[q];
}

// The pattern as seen from the frame: local neighbour q differs when neighbour
// HqMapPosition(frame, q) does.
constexpr uint32_t HqLocalPattern(int frame, uint32_t pattern) {
  uint32_t local = 0;
  for (int q = 1; q <= 9; q++)
    if (pattern & HqBitOf(HqMapPosition(frame, q))) local |= HqBitOf(q);
  return local;
}

constexpr HqFormula HqMapFormula(int frame, HqFormula f) {
  HqFormula out{};
  for (int q = 1; q <= 9; q++) out.weight[HqMapPosition(frame, q)] = f.weight[q];
  out.shift = f.shift;
  return out;
}

constexpr HqRule HqMapRule(int frame, HqRule r) {
  HqRule out{};
  if (r.firstA) {
    out.firstA = static_cast<uint8_t>(HqMapPosition(frame, r.firstA));
    out.firstB = static_cast<uint8_t>(HqMapPosition(frame, r.firstB));
  }
  if (r.secondA) {
    out.secondA = static_cast<uint8_t>(HqMapPosition(frame, r.secondA));
    out.secondB = static_cast<uint8_t>(HqMapPosition(frame, r.secondB));
  }
  for (int i = 0; i < 4; i++) out.formula[i] = HqMapFormula(frame, r.formula[i]);
  return out;
}

constexpr HqRule HqAlways(HqFormula f) { return HqRule{0, 0, 0, 0, {f, f, f, f}}; }
// ifDiffer when neighbours a and b differ, else ifSame.
constexpr HqRule HqTest(int a, int b, HqFormula ifDiffer, HqFormula ifSame) {
  return HqRule{static_cast<uint8_t>(a), static_cast<uint8_t>(b), 0, 0, {ifSame, ifDiffer, ifSame, ifDiffer}};
}

// ---- The top-left corner's view ------------------------------------------------------------
// Local neighbours: 1 the corner's diagonal, 2 up, 4 left; 3 and 7 the diagonals of the two
// neighbouring corners, 6 and 8 the far sides.

struct HqCorner {
  bool diagonal, up, left;
  bool both;       // up and left differ: an edge may cut the corner
  bool slopeUp;    // ... and it runs on as a shallow line along the top (3 differs, 6 not)
  bool slopeLeft;  // ... or as a steep line down the left (7 differs, 8 not)
  // The neighbouring corner on the top (or left) side is itself cut by such a line that runs
  // on towards this corner: this corner leans to the shared side.
  bool receivesUp, receivesLeft;
};

constexpr HqCorner HqClassifyCorner(uint32_t p) {
  HqCorner c{};
  const bool d = p & 1, u = p & 2, ur = p & 4, l = p & 8, r = p & 16, bl = p & 32, b = p & 64, br = p & 128;
  c.diagonal = d;
  c.up = u;
  c.left = l;
  c.both = u && l;
  const bool alongUp = ur && !r, alongLeft = bl && !b;
  c.slopeUp = c.both && alongUp && !alongLeft;
  c.slopeLeft = c.both && alongLeft && !alongUp;
  c.receivesUp = u && r && !l && d && !(br && !b);
  c.receivesLeft = l && b && !u && d && !(br && !r);
  return c;
}

// ---- The image walk --------------------------------------------------------------------------

struct HqNeighbourhood {
  uint32_t w[10];  // RGB565 values
  uint32_t y[10];  // their YUV entries
  uint32_t c[10];  // their colours
};

// Neighbours a and b differ: different values and colours apart in YUV.
inline bool HqDiffer(const HqNeighbourhood& n, int a, int b) {
  return n.w[a] != n.w[b] && HqYuvDiffers(n.y[a], n.y[b]);
}

template <HqRule R>
inline uint32_t HqEvaluate(const HqNeighbourhood& n) {
  if constexpr (R.firstA == 0 && R.secondA == 0) {
    return HqMix<R.formula[0]>(n.c);
  } else {
    uint32_t index = 0;
    if constexpr (R.firstA != 0) index |= HqDiffer(n, R.firstA, R.firstB) ? 1u : 0u;
    if constexpr (R.secondA != 0) index |= HqDiffer(n, R.secondA, R.secondB) ? 2u : 0u;
    switch (index) {
      case 0: return HqMix<R.formula[0]>(n.c);
      case 1: return HqMix<R.formula[1]>(n.c);
      case 2: return HqMix<R.formula[2]>(n.c);
      default: return HqMix<R.formula[3]>(n.c);
    }
  }
}

// Writes one pixel's block: out is its top-left pixel, pitch the destination row in bytes.
// Pixels are stored bytewise: a surface need not be 4-byte aligned.
using HqCaseRoutine = void (*)(const HqNeighbourhood& n, uint8_t* out, uint32_t pitch);

inline void HqStore(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The pattern of neighbours that differ from the pixel (the bit values above).
uint32_t HqPatternOf(const HqNeighbourhood& n);

// Checks the arguments and walks the image: factor x factor blocks, one case routine per
// pattern. Missing rows and columns at the image's edges repeat the pixel's own.
void RunHq(const HqTables& tables, const HqCaseRoutine* cases, uint32_t factor, const uint16_t* src,
           void* dst, uint32_t width, uint32_t height, uint32_t dstPitch);
