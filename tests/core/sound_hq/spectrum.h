// Where a tone sits in a stretch of samples: the strongest of a scan of single-frequency
// DFT terms (Goertzel), so ringing at a waveform's steps (which fools a count of zero
// crossings) does not matter.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace sound_hq_test {

// A Hann window keeps a tone that falls between two scanned frequencies from vanishing
// into the nulls of a plain window.
inline std::vector<double> HannWindowed(const std::vector<int32_t>& s) {
  std::vector<double> w(s.size());
  double n = double(s.size());
  for (size_t i = 0; i < s.size(); i++)
    w[i] = (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / n)) * s[i];
  return w;
}

inline double GoertzelMagnitude(const std::vector<double>& w, double rate, double f) {
  double coeff = 2.0 * std::cos(2.0 * std::numbers::pi * f / rate);
  double q1 = 0, q2 = 0;
  for (double v : w) {
    double q0 = coeff * q1 - q2 + v;
    q2 = q1;
    q1 = q0;
  }
  return std::sqrt(q1 * q1 + q2 * q2 - coeff * q1 * q2);
}

// Magnitude of the samples' component at f Hz.
inline double ToneMagnitude(const std::vector<int32_t>& s, double rate, double f) {
  return GoertzelMagnitude(HannWindowed(s), rate, f);
}

// The frequency in [lo, hi] (1 Hz steps) with the largest magnitude.
inline double PeakFrequency(const std::vector<int32_t>& s, double rate, double lo, double hi) {
  std::vector<double> w = HannWindowed(s);
  double best = lo;
  double bestMagnitude = -1;
  for (double f = lo; f <= hi; f += 1.0) {
    double m = GoertzelMagnitude(w, rate, f);
    if (m > bestMagnitude) {
      bestMagnitude = m;
      best = f;
    }
  }
  return best;
}

}  // namespace sound_hq_test
