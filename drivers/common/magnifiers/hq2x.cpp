// hq2x: the 2x2 block of each pixel from its 3x3 neighbourhood, by the published hq2x case
// table (hq_cases/hq2x-cases.tsv).
#include "drivers/common/magnifiers/hq2x.h"

#include <array>
#include <cstddef>
#include <utility>

#include "drivers/common/magnifiers/hq_common.h"

namespace {

#include "drivers/common/magnifiers/hq_cases/hq2x_cases.inc"

// Each of the 256 difference patterns gets its own routine, instantiated at compile time with its
// four rule texts already parsed, so no text is read while drawing. BuildHq2xTables has to succeed
// before ApplyHq2x draws anything. RunHq then picks the routine from kHq2xCases by pattern number.
HqTables Hq2xTables;

template <uint32_t P>
void Hq2xCase(const HqNeighbourhood& n, uint8_t* out, uint32_t pitch) {
  // Rules 0 to 3 are top left, top right, bottom left and bottom right.
  HqStore(out, HqEvaluate<HqParseRule(kHq2xCaseRules[P][0])>(n));
  HqStore(out + 4, HqEvaluate<HqParseRule(kHq2xCaseRules[P][1])>(n));
  HqStore(out + pitch, HqEvaluate<HqParseRule(kHq2xCaseRules[P][2])>(n));
  HqStore(out + pitch + 4, HqEvaluate<HqParseRule(kHq2xCaseRules[P][3])>(n));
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
