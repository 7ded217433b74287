// Base cycle counts of the NMOS 6502 opcodes, unofficial ones included; the JAM opcodes
// and the two-byte immediate NOPs count 2.
#include <cstddef>

#include "cpu/instructions.h"

namespace cpu_ops {

namespace {

// clang-format off
constexpr std::array<uint8_t, 256> kBaseCycles = {
  /*        0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F */
  /* 0 */   7, 6, 2, 8, 3, 3, 5, 5, 3, 2, 2, 2, 4, 4, 6, 6,
  /* 1 */   2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  /* 2 */   6, 6, 2, 8, 3, 3, 5, 5, 4, 2, 2, 2, 4, 4, 6, 6,
  /* 3 */   2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  /* 4 */   6, 6, 2, 8, 3, 3, 5, 5, 3, 2, 2, 2, 3, 4, 6, 6,
  /* 5 */   2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  /* 6 */   6, 6, 2, 8, 3, 3, 5, 5, 4, 2, 2, 2, 5, 4, 6, 6,
  /* 7 */   2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  /* 8 */   2, 6, 2, 6, 3, 3, 3, 3, 2, 2, 2, 2, 4, 4, 4, 4,
  /* 9 */   2, 6, 2, 6, 4, 4, 4, 4, 2, 5, 2, 5, 5, 5, 5, 5,
  /* A */   2, 6, 2, 6, 3, 3, 3, 3, 2, 2, 2, 2, 4, 4, 4, 4,
  /* B */   2, 5, 2, 5, 4, 4, 4, 4, 2, 4, 2, 4, 4, 4, 4, 4,
  /* C */   2, 6, 2, 8, 3, 3, 5, 5, 2, 2, 2, 2, 4, 4, 6, 6,
  /* D */   2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  /* E */   2, 6, 2, 8, 3, 3, 5, 5, 2, 2, 2, 2, 4, 4, 6, 6,
  /* F */   2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
};
// clang-format on

constexpr std::array<int32_t, 256> InBudgetUnits(const std::array<uint8_t, 256>& cycles) {
  std::array<int32_t, 256> units{};
  for (std::size_t i = 0; i < units.size(); i++) units[i] = cycles[i] * kCpuCycleUnits;
  return units;
}

}  // namespace

const std::array<uint8_t, 256> CycleTable = kBaseCycles;
const std::array<int32_t, 256> CycleUnitTable = InBudgetUnits(kBaseCycles);

}  // namespace cpu_ops
