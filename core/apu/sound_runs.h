// Rendering in runs, for the APU's channels and the expansion chips alike. Between two steps
// of a channel its output holds, so a renderer adds it over a whole run of 1/16-sample steps
// (low quality) or cycles (high quality) at once, and moves its counter by the run, instead
// of one step at a time: the same sums, the same counters.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/apu/sound.h"

// ---- Low quality: counters in 1/131072 CPU cycle, LqCyclesPerStep a step ------------------

// Adds value for steps p .. p + n - 1 into the slots, 2^kShift steps a slot (step p into
// slots[p >> kShift]).
template <int kShift>
inline void AddSteps(int32_t* slots, int32_t p, int32_t n, int32_t value) {
  constexpr int32_t kPerSlot = 1 << kShift;
  int32_t* slot = slots + (p >> kShift);
  int32_t head = kPerSlot - (p & (kPerSlot - 1));
  if (n <= head) {
    *slot += value * n;
    return;
  }
  *slot++ += value * head;
  n -= head;
  for (; n >= kPerSlot; n -= kPerSlot) *slot++ += value * kPerSlot;
  if (n > 0) *slot += value * n;
}
// Low quality: into LqWaveBuffer, 16 steps a slot.
inline void AddLqSteps(int32_t p, int32_t n, int32_t value) { AddSteps<4>(LqWaveBuffer, p, n, value); }

// The steps a counter losing step (above 0) each step takes to reach 0 or below, that step
// included: 1 when it is there already.
template <typename Counter>
inline int32_t StepsToReach0(Counter counter, int32_t step) {
  return counter <= step ? 1 : int32_t((counter + step - 1) / step);
}

// Takes n steps off a counter; when that brings it to 0 or below, advance() runs once per
// reload added until the counter is above 0 again, and the result is true.
template <typename Counter, typename Advance>
inline bool RunLqCounter(Counter& counter, int32_t step, int32_t n, Counter reload, Advance advance) {
  counter -= Counter(n) * step;
  if (counter > 0) return false;
  do {
    advance();
    counter += reload;
  } while (counter <= 0);
  return true;
}

// One channel from step p to end: each step adds the output and then takes step off the
// counter; at 0 or below the channel advances (advance() returns the new output, heard from
// the next step) once per reload until the counter is above 0.
template <typename Counter, typename Advance>
inline void RunLqChannel(int32_t p, int32_t end, Counter& counter, int32_t step, Counter reload,
                         int32_t output, Advance advance) {
  while (p < end) {
    int32_t run = std::min(end - p, StepsToReach0(counter, step));
    AddLqSteps(p, run, output);
    p += run;
    RunLqCounter(counter, step, run, reload, [&] { output = advance(); });
  }
}

// ---- High quality: one value per CPU cycle ------------------------------------------------

// Adds value into HqWaveBuffer for cycles start .. end - 1.
inline void AddHqCycles(int32_t start, int32_t end, int32_t value) {
  if (value == 0) return;
  for (int32_t i = start; i < end; i++) HqWaveBuffer[i] += value;
}

// A channel's timer from start to end: each cycle adds value and then counts the counter
// down; at 0 the counter is reloaded and value := advance(). A counter (or reload) at 0 or
// below counts as 1: the step ends on its first cycle.
template <typename Advance>
inline void RunTimerHq(int32_t start, int32_t end, int32_t& counter, int32_t reload, int32_t& value,
                       Advance advance) {
  if (start >= end) return;
  if (counter <= 0) counter = 1;
  for (int32_t i = start; i < end;) {
    int32_t run = std::min(end - i, counter);
    AddHqCycles(i, i + run, value);
    i += run;
    counter -= run;
    if (counter == 0) {
      counter = std::max(reload, 1);
      value = advance();
    }
  }
}
