// hq3x: the 3x3 block of each pixel from its 3x3 neighbourhood, by the published hq3x case
// table (hq_cases/hq3x-cases.tsv).
#include "drivers/common/magnifiers/hq3x.h"

#include <array>
#include <cstddef>
#include <utility>

#include "drivers/common/magnifiers/hq_common.h"

namespace {

#include "drivers/common/magnifiers/hq_cases/hq3x_cases.inc"

HqTables Hq3xTables;

// Block cell i (row by row) of a pixel's block.
template <uint32_t P, int I>
inline void Hq3xCell(const HqNeighbourhood& n, uint8_t* out, uint32_t pitch) {
  HqStore(out + (I / 3) * pitch + (I % 3) * 4, HqEvaluate<HqParseRule(kHq3xCaseRules[P][I])>(n));
}

template <uint32_t P, int... I>
inline void Hq3xCells(const HqNeighbourhood& n, uint8_t* out, uint32_t pitch,
                      std::integer_sequence<int, I...>) {
  (Hq3xCell<P, I>(n, out, pitch), ...);
}

template <uint32_t P>
void Hq3xCase(const HqNeighbourhood& n, uint8_t* out, uint32_t pitch) {
  Hq3xCells<P>(n, out, pitch, std::make_integer_sequence<int, 9>());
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
