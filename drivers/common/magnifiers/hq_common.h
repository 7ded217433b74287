// What hq2x and hq3x share: the RGB565 colour and YUV tables, the colour-difference test, the
// weighted means on packed XRGB words, the parser of the case tables' rule texts, and the
// image walk that hands each pixel's neighbourhood to a per-pattern case routine.
//
// Neighbours are numbered like a keypad turned upside down: 1 2 3 above, 4 5 6 on the row
// (5 the pixel itself), 7 8 9 below. A pattern has one bit per neighbour that differs from
// the pixel: 1, 2, 4, 8, 16, 32, 64, 128 for neighbours 1, 2, 3, 4, 6, 7, 8, 9. The published
// case tables give, for each pattern, every output pixel's formula and the extra difference
// tests between neighbours that some patterns make; each pattern compiles into one routine.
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

// One output pixel: a colour-difference test between two neighbours (a pair 0,0 is no test)
// chooses formula[1] when they differ, formula[0] when they are alike.
struct HqRule {
  uint8_t testA, testB;
  HqFormula formula[2];
};

// ---- The case tables' rule texts -------------------------------------------------------------
// The tables (hq_cases/*.inc) name each output pixel's rule as text, parsed at compile time:
//   "W5"             the pixel's own colour;
//   "I<k>_<digits>"  mean number k of the neighbours listed, with mean k's weights in the
//                    order of the digits (I6_524 = (5 c5 + 2 c2 + c4) / 8);
//   "D<a><b>?R1:R2"  R1 when neighbours a and b differ, else R2.
// A text that breaks these forms stops the build: it reaches HqBadCaseRule, which is not
// constexpr.

void HqBadCaseRule();

// Weights of the means, argument by argument.
constexpr uint8_t kHqMeanWeights[11][3] = {{0, 0, 0}, {3, 1, 0}, {2, 1, 1}, {7, 1, 0}, {2, 7, 7}, {1, 1, 0},
                                           {5, 2, 1}, {6, 1, 1}, {5, 3, 0}, {2, 3, 3}, {14, 1, 1}};

constexpr int HqDigit(char ch) {
  if (ch < '1' || ch > '9') HqBadCaseRule();
  return ch - '0';
}

// Parses text[begin, end) as "W5" or "I<k>_<digits>".
constexpr HqFormula HqParseFormula(const char* text, int begin, int end) {
  HqFormula f{};
  if (end - begin == 2 && text[begin] == 'W' && text[begin + 1] == '5') {
    f.weight[5] = 1;
    return f;
  }
  if (text[begin] != 'I') HqBadCaseRule();
  int i = begin + 1, k = 0;
  for (; i < end && text[i] != '_'; i++) {
    if (text[i] < '0' || text[i] > '9') HqBadCaseRule();
    k = k * 10 + (text[i] - '0');
  }
  if (i == end || k < 1 || k > 10) HqBadCaseRule();
  int total = 0, argument = 0;
  for (i++; i < end; i++, argument++) {
    if (argument > 2 || kHqMeanWeights[k][argument] == 0) HqBadCaseRule();
    f.weight[HqDigit(text[i])] += kHqMeanWeights[k][argument];
    total += kHqMeanWeights[k][argument];
  }
  if (argument == 0 || (argument < 3 && kHqMeanWeights[k][argument] != 0)) HqBadCaseRule();
  switch (total) {
    case 2:
      f.shift = 1;
      break;
    case 4:
      f.shift = 2;
      break;
    case 8:
      f.shift = 3;
      break;
    case 16:
      f.shift = 4;
      break;
    default:
      HqBadCaseRule();
  }
  return f;
}

constexpr int HqTextLength(const char* text) {
  int n = 0;
  while (text[n]) n++;
  return n;
}

constexpr HqRule HqParseRule(const char* text) {
  const int length = HqTextLength(text);
  HqRule rule{};
  if (text[0] != 'D') {
    rule.formula[0] = rule.formula[1] = HqParseFormula(text, 0, length);
    return rule;
  }
  if (length < 9 || text[3] != '?') HqBadCaseRule();
  int colon = 4;
  while (colon < length && text[colon] != ':') colon++;
  if (colon == length) HqBadCaseRule();
  rule.testA = static_cast<uint8_t>(HqDigit(text[1]));
  rule.testB = static_cast<uint8_t>(HqDigit(text[2]));
  rule.formula[1] = HqParseFormula(text, 4, colon);
  rule.formula[0] = HqParseFormula(text, colon + 1, length);
  return rule;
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
  if constexpr (R.testA == 0) {
    return HqMix<R.formula[0]>(n.c);
  } else {
    return HqDiffer(n, R.testA, R.testB) ? HqMix<R.formula[1]>(n.c) : HqMix<R.formula[0]>(n.c);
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
