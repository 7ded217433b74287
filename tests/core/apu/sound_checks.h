// Checks on rendered sound shared by the audio suites: frames collected from the flush and
// a tone's frequency from its rising crossings of the mean.
#pragma once

#include <cstdint>
#include <vector>

#include "apu_fixture.h"

namespace apu_test {

// Runs frames and collects the output, dropping the first `settle` frames (DC stage).
inline std::vector<int32_t> Collect(int32_t frames, int32_t settle) {
  std::vector<int32_t> out;
  for (int32_t f = 0; f < frames; f++) {
    int32_t n = RunFrame(PalEmulation, f);
    if (f >= settle) out.insert(out.end(), SoundBuffer, SoundBuffer + n);
  }
  return out;
}

inline double ZeroCrossingFrequency(const std::vector<int32_t>& s, int32_t rate) {
  double mean = 0;
  for (int32_t v : s) mean += v;
  mean /= double(s.size());
  int32_t rises = 0;
  for (size_t i = 1; i < s.size(); i++) {
    if (s[i - 1] < mean && s[i] >= mean) rises++;
  }
  return rises * double(rate) / double(s.size());
}

}  // namespace apu_test
