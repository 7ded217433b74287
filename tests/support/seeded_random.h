// A small seeded generator (xorshift32): the same sequence on every compiler, so every run of a
// test makes the same writes and the same mutants.
#pragma once

#include <cstddef>
#include <cstdint>

struct SeededRandom {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // A value below n; 0 when n is 0.
  uint32_t Below(size_t n) { return n ? uint32_t(Next() % n) : 0; }
};
