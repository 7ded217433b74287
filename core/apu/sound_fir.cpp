// Decimator low-pass designs: Kaiser-windowed sinc filters, one per quality, system and
// output rate, built once on first use.
//
// The input runs at the CPU clock (1789772.7 Hz NTSC, 1662607.1 Hz PAL); each design keeps
// the band a listener hears and takes at least 40 dB off everything at and above the
// output rate's Nyquist frequency, where it would fold back as aliasing. At 44100 Hz the
// 484 taps of quality 1 leave a narrow transition band (about -1 dB at 15 kHz, 41 dB at
// 22.05 kHz); quality 2's 1024 taps stay flat beyond 17 kHz with 55-75 dB of stop band;
// at 96000 Hz both are flat past 22 kHz and deep long before 48 kHz.
#include "core/apu/sound_fir.h"

#include <cmath>
#include <numbers>

namespace {

struct FirDesign {
  double cutoff;  // Hz, where the windowed sinc is half way down
  double beta;    // Kaiser window shape: larger is deeper stop band, wider transition
};

// [quality group][system][rate class: 44100 and any other rate, 48000, 96000]
constexpr FirDesign kFirDesigns[2][2][3] = {
    {// quality 1, 484 taps
     {{17750, 3.5}, {18800, 4.25}, {30000, 8.0}},
     {{17800, 3.75}, {18700, 4.75}, {30000, 8.0}}},
    {// quality 2, 1024 taps
     {{19000, 5.25}, {20200, 6.5}, {30000, 10.0}},
     {{19000, 5.75}, {20200, 7.25}, {30000, 10.0}}},
};

constexpr double kCpuClockNtsc = 1789772.7272727;
constexpr double kCpuClockPal = 1662607.125;

int32_t FirTables[2][2][3][kFirTapsHighest / 2];
bool FirTableBuilt[2][2][3];

// Modified Bessel function of the first kind, order 0 (the Kaiser window's shape).
double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int32_t k = 1; k < 64; k++) {
    double q = x / (2.0 * k);
    term *= q * q;
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

void BuildFirTable(int32_t* half, int32_t taps, double clock, const FirDesign& design) {
  const double centre = (taps - 1) / 2.0;
  const double fc = design.cutoff / clock;  // cycles per input sample
  const double norm = BesselI0(design.beta);
  double shape[kFirTapsHighest / 2];
  double sum = 0.0;
  for (int32_t k = 0; k < taps / 2; k++) {
    double t = k - centre;  // never 0: an even tap count has its centre between two taps
    double x = std::numbers::pi * 2.0 * fc * t;
    double r = t / centre;
    double window = BesselI0(design.beta * std::sqrt(1.0 - r * r)) / norm;
    shape[k] = std::sin(x) / x * window;
    sum += 2.0 * shape[k];
  }
  // Integer taps that add up to exactly kFirTapSum: the rounding remainder goes to the two
  // centre taps, where it changes the response least.
  int64_t halfSum = 0;
  for (int32_t k = 0; k < taps / 2; k++) {
    half[k] = int32_t(std::lround(shape[k] / sum * kFirTapSum));
    halfSum += half[k];
  }
  half[taps / 2 - 1] += int32_t(kFirTapSum / 2 - halfSum);
}

}  // namespace

const int32_t* SoundFirHalfTable(int32_t quality, int32_t pal, int32_t rate) {
  int32_t group = quality == 2 ? 1 : 0;
  int32_t system = pal ? 1 : 0;
  int32_t rateClass = rate == 48000 ? 1 : (rate == 96000 ? 2 : 0);
  int32_t* table = FirTables[group][system][rateClass];
  if (!FirTableBuilt[group][system][rateClass]) {
    BuildFirTable(table, FirTapCount(quality), system ? kCpuClockPal : kCpuClockNtsc,
                  kFirDesigns[group][system][rateClass]);
    FirTableBuilt[group][system][rateClass] = true;
  }
  return table;
}
