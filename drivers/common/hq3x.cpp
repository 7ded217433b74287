// hq3x: the 3x3 block of each pixel from its 3x3 neighbourhood. The rules below are the
// top-left corner's and the top edge's; the other corners and edges are the same rules
// turned a quarter at a time, and the centre is the pixel itself.
#include "drivers/common/hq3x.h"

#include <array>
#include <cstddef>
#include <utility>

#include "drivers/common/hq_common.h"

namespace {

HqTables Hq3xTables;

constexpr HqFormula Mix(int shift, int k1, int w1, int k2 = 0, int w2 = 0, int k3 = 0, int w3 = 0) {
  HqFormula f{};
  f.shift = static_cast<uint8_t>(shift);
  f.weight[k1] = static_cast<uint8_t>(w1);
  if (k2) f.weight[k2] = static_cast<uint8_t>(w2);
  if (k3) f.weight[k3] = static_cast<uint8_t>(w3);
  return f;
}

constexpr HqFormula kKeep = Mix(0, 5, 1);
// Corner formulas: 1 the diagonal, 2 up, 4 left.
constexpr HqFormula kToDiagonal = Mix(2, 5, 3, 1, 1);   // (3 c5 + c1) / 4
constexpr HqFormula kToUp = Mix(2, 5, 3, 2, 1);         // (3 c5 + c2) / 4
constexpr HqFormula kToLeft = Mix(2, 5, 3, 4, 1);       // (3 c5 + c4) / 4
constexpr HqFormula kSides = Mix(2, 5, 2, 4, 1, 2, 1);  // (2 c5 + c4 + c2) / 4
constexpr HqFormula kSidesStrong = Mix(4, 5, 2, 4, 7, 2, 7);  // (2 c5 + 7 c4 + 7 c2) / 16
constexpr HqFormula kSidesOnly = Mix(1, 4, 1, 2, 1);          // (c4 + c2) / 2
// Top edge formulas: 2 the neighbour above.
constexpr HqFormula kEdgeTint = Mix(2, 5, 3, 2, 1);   // (3 c5 + c2) / 4
constexpr HqFormula kEdgeFaint = Mix(3, 5, 7, 2, 1);  // (7 c5 + c2) / 8
constexpr HqFormula kEdgeOnLine = Mix(2, 2, 3, 5, 1); // (3 c2 + c5) / 4

constexpr HqRule CornerRule(uint32_t p) {
  const HqCorner k = HqClassifyCorner(p);
  HqFormula plain = kSides;
  if (k.left && !k.up) plain = k.diagonal ? kToUp : kToDiagonal;
  if (!k.left && k.up) plain = k.diagonal ? kToLeft : kToDiagonal;
  if (k.receivesUp) return HqTest(2, 6, plain, kToUp);
  if (k.receivesLeft) return HqTest(4, 8, plain, kToLeft);
  if (!k.both) return HqAlways(plain);
  // Up and left of different colours: separate edges, keep the pixel. Of one colour: the
  // edge cuts the corner, which takes the other colour wholly on a slope.
  const HqFormula separate = k.diagonal ? kKeep : kToDiagonal;
  HqFormula cut = kSides;
  if (k.slopeUp || k.slopeLeft) {
    cut = kSidesOnly;
  } else if (k.diagonal) {
    cut = kSidesStrong;
  }
  return HqTest(4, 2, separate, cut);
}

// What a corner cut by an edge does to the top edge pixel beside it: 2 it lies on a shallow
// line along the top, 1 the cut reaches a little into it, 0 nothing.
constexpr int EdgeEffect(HqCorner k) {
  if (!k.both) return 0;
  if (k.slopeUp) return 2;
  return (k.slopeLeft || k.diagonal) ? 1 : 0;
}

constexpr HqRule TopEdgeRule(uint32_t p) {
  if (!(p & 2)) return HqAlways(kEdgeTint);
  // The corners at both ends of the top edge; the right one seen through the mirror.
  const HqCorner left = HqClassifyCorner(p);
  const HqCorner right = HqClassifyCorner(HqLocalPattern(4, p));
  HqRule rule{};
  if (left.both) rule.firstA = 4, rule.firstB = 2;
  if (right.both) rule.secondA = 6, rule.secondB = 2;
  for (int index = 0; index < 4; index++) {
    const int fromLeft = (index & 1) ? 0 : EdgeEffect(left);
    const int fromRight = (index & 2) ? 0 : EdgeEffect(right);
    const int effect = fromLeft > fromRight ? fromLeft : fromRight;
    rule.formula[index] = effect == 2 ? kEdgeOnLine : effect == 1 ? kEdgeFaint : kKeep;
  }
  return rule;
}

constexpr HqRule CornerOutput(uint32_t pattern, int frame) {
  return HqMapRule(frame, CornerRule(HqLocalPattern(frame, pattern)));
}
constexpr HqRule EdgeOutput(uint32_t pattern, int frame) {
  return HqMapRule(frame, TopEdgeRule(HqLocalPattern(frame, pattern)));
}

// Byte offset of the block cell at neighbour position q (the cells are laid out like the
// neighbourhood).
constexpr uint32_t CellOffset(int q, uint32_t pitch) {
  return static_cast<uint32_t>((q - 1) / 3) * pitch + static_cast<uint32_t>((q - 1) % 3) * 4;
}

template <uint32_t P, int Frame>
inline void WriteQuarter(const HqNeighbourhood& n, uint8_t* out, uint32_t pitch) {
  HqStore(out + CellOffset(HqMapPosition(Frame, 1), pitch), HqEvaluate<CornerOutput(P, Frame)>(n));
  HqStore(out + CellOffset(HqMapPosition(Frame, 2), pitch), HqEvaluate<EdgeOutput(P, Frame)>(n));
}

template <uint32_t P>
void Hq3xCase(const HqNeighbourhood& n, uint8_t* out, uint32_t pitch) {
  WriteQuarter<P, 0>(n, out, pitch);
  WriteQuarter<P, 1>(n, out, pitch);
  WriteQuarter<P, 2>(n, out, pitch);
  WriteQuarter<P, 3>(n, out, pitch);
  HqStore(out + pitch + 4, n.c[5]);
}

template <std::size_t... I>
constexpr std::array<HqCaseRoutine, 256> MakeCases(std::index_sequence<I...>) {
  return {{&Hq3xCase<static_cast<uint32_t>(I)>...}};
}

constexpr std::array<HqCaseRoutine, 256> kHq3xCases = MakeCases(std::make_index_sequence<256>());

}  // namespace

int32_t BuildHq3xTables() { return AllocateHqTables(Hq3xTables); }

void FreeHq3xTables() { ReleaseHqTables(Hq3xTables); }

void ApplyHq3x(const uint16_t* src, void* dst, uint32_t width, uint32_t height, uint32_t dstPitch) {
  RunHq(Hq3xTables, kHq3xCases.data(), 3, src, dst, width, height, dstPitch);
}
