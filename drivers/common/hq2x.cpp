// hq2x: the 2x2 block of each pixel from its 3x3 neighbourhood. The rules below are the
// top-left pixel's; the other three pixels are the same rules turned a quarter at a time.
#include "drivers/common/hq2x.h"

#include <array>
#include <cstddef>
#include <utility>

#include "drivers/common/hq_common.h"

namespace {

HqTables Hq2xTables;

constexpr HqFormula Mix(int shift, int k1, int w1, int k2 = 0, int w2 = 0, int k3 = 0, int w3 = 0) {
  HqFormula f{};
  f.shift = static_cast<uint8_t>(shift);
  f.weight[k1] = static_cast<uint8_t>(w1);
  if (k2) f.weight[k2] = static_cast<uint8_t>(w2);
  if (k3) f.weight[k3] = static_cast<uint8_t>(w3);
  return f;
}

// Top-left pixel formulas: 1 the diagonal, 2 up, 4 left, 5 the pixel.
constexpr HqFormula kKeep = Mix(0, 5, 1);
constexpr HqFormula kToDiagonal = Mix(2, 5, 3, 1, 1);   // (3 c5 + c1) / 4
constexpr HqFormula kToLeft = Mix(2, 5, 3, 4, 1);       // (3 c5 + c4) / 4
constexpr HqFormula kToUp = Mix(2, 5, 3, 2, 1);         // (3 c5 + c2) / 4
constexpr HqFormula kSides = Mix(2, 5, 2, 4, 1, 2, 1);  // (2 c5 + c4 + c2) / 4
constexpr HqFormula kDiagonalUp = Mix(2, 5, 2, 1, 1, 2, 1);
constexpr HqFormula kDiagonalLeft = Mix(2, 5, 2, 1, 1, 4, 1);
constexpr HqFormula kLeanUp = Mix(3, 5, 5, 2, 2, 4, 1);    // (5 c5 + 2 c2 + c4) / 8
constexpr HqFormula kLeanLeft = Mix(3, 5, 5, 4, 2, 2, 1);  // (5 c5 + 2 c4 + c2) / 8
constexpr HqFormula kSidesLight = Mix(3, 5, 6, 4, 1, 2, 1);    // (6 c5 + c4 + c2) / 8
constexpr HqFormula kSidesStrong = Mix(3, 5, 2, 4, 3, 2, 3);   // (2 c5 + 3 c4 + 3 c2) / 8
constexpr HqFormula kSidesFaint = Mix(4, 5, 14, 4, 1, 2, 1);   // (14 c5 + c4 + c2) / 16

constexpr HqRule CornerRule(uint32_t p) {
  const HqCorner k = HqClassifyCorner(p);
  const bool ur = p & 4, r = p & 16, bl = p & 32, b = p & 64;
  HqFormula plain = kSides;
  if (k.left && !k.up) plain = k.diagonal ? kToUp : kDiagonalUp;
  if (!k.left && k.up) plain = k.diagonal ? kToLeft : kDiagonalLeft;
  // A line cutting the neighbouring corner runs on into this one: lean to the shared side
  // unless the two pixels across that corner are of different colours.
  if (k.receivesUp) return HqTest(2, 6, plain, kLeanUp);
  if (k.receivesLeft) return HqTest(4, 8, plain, kLeanLeft);
  if (!k.both) return HqAlways(plain);
  // Up and left differ from the pixel. Of different colours from each other they are two
  // separate edges meeting: keep the pixel (a lone corner pixel only takes a little of its
  // diagonal). Of one colour, an edge cuts the corner: blend it in, strongly where the line
  // runs on as a slope, faintly where every side around is busy.
  const HqFormula separate = k.diagonal ? kKeep : kToDiagonal;
  HqFormula cut = kSides;
  if (k.slopeUp || k.slopeLeft) {
    cut = kSidesStrong;
  } else if (k.diagonal) {
    cut = (ur && bl) ? kSidesFaint : kSides;
  } else if (r || b) {
    cut = kSidesLight;
  }
  return HqTest(4, 2, separate, cut);
}

constexpr HqRule OutputRule(uint32_t pattern, int frame) {
  return HqMapRule(frame, CornerRule(HqLocalPattern(frame, pattern)));
}

template <uint32_t P>
void Hq2xCase(const HqNeighbourhood& n, uint8_t* out, uint32_t pitch) {
  HqStore(out, HqEvaluate<OutputRule(P, 0)>(n));
  HqStore(out + 4, HqEvaluate<OutputRule(P, 1)>(n));
  HqStore(out + pitch, HqEvaluate<OutputRule(P, 3)>(n));
  HqStore(out + pitch + 4, HqEvaluate<OutputRule(P, 2)>(n));
}

template <std::size_t... I>
constexpr std::array<HqCaseRoutine, 256> MakeCases(std::index_sequence<I...>) {
  return {{&Hq2xCase<static_cast<uint32_t>(I)>...}};
}

constexpr std::array<HqCaseRoutine, 256> kHq2xCases = MakeCases(std::make_index_sequence<256>());

}  // namespace

int32_t BuildHq2xTables() { return AllocateHqTables(Hq2xTables); }

void FreeHq2xTables() { ReleaseHqTables(Hq2xTables); }

void ApplyHq2x(const uint16_t* src, void* dst, uint32_t width, uint32_t height, uint32_t dstPitch) {
  RunHq(Hq2xTables, kHq2xCases.data(), 2, src, dst, width, height, dstPitch);
}
