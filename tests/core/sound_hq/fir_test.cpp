// The decimator's twelve low-pass tables, judged by what they do: symmetric, the right
// length, unity gain at DC, flat through the audible band and deep at and above the output
// rate's Nyquist frequency, where anything left would fold back as aliasing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/apu/apu_fixture.h"
#include "core/apu/sound_fir.h"

using namespace apu_test;

namespace {

struct TableCase {
  int32_t quality;
  int32_t pal;
  int32_t rate;
};

// Amplitude response of the symmetric FIR at f Hz for an input at `clock` Hz, relative to
// its DC gain. The taps are centred on (n - 1) / 2, so the response is real; the cosines
// come from the Chebyshev recurrence cos((k + 1)w) = 2 cos(w) cos(kw) - cos((k - 1)w).
double GainDb(const int32_t* taps, int32_t n, double clock, double f) {
  double w = 2.0 * std::numbers::pi * f / clock;
  double centre = (n - 1) / 2.0;
  double c0 = std::cos(-centre * w);
  double c1 = std::cos((1.0 - centre) * w);
  double twoCos = 2.0 * std::cos(w);
  double sum = taps[0] * c0 + taps[1] * c1;
  for (int32_t k = 2; k < n; k++) {
    double c2 = twoCos * c1 - c0;
    sum += taps[k] * c2;
    c0 = c1;
    c1 = c2;
  }
  return 20.0 * std::log10(std::fabs(sum) / kFirTapSum + 1e-30);
}

class FirTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(FirTable, SymmetricUnityFlatToFifteenKilohertzAndFortyDecibelsDownPastNyquist) {
  const TableCase& c = GetParam();
  BootApu(c.pal, c.rate, c.quality);
  const int32_t n = c.quality == 2 ? 1024 : 484;
  const int32_t* half = SoundFirHalfTable(c.quality, c.pal, c.rate);
  int64_t sum = 0;
  for (int32_t k = 0; k < n; k++) {
    ASSERT_EQ(SoundFirTaps[k], SoundFirTaps[n - 1 - k]) << k;
    if (k < n / 2) {
      ASSERT_EQ(SoundFirTaps[k], half[k]) << k;
    }
    sum += SoundFirTaps[k];
  }
  EXPECT_NEAR(double(sum), 1048576.0, 1048576.0 * 0.005);
  // The centre is the largest tap: a low-pass, not a table read from the wrong end.
  EXPECT_EQ(half[n / 2 - 1], *std::max_element(half, half + n / 2));

  const double clock = c.pal ? 1662607.125 : 1789772.7272727;
  for (double f = 0; f <= 15000; f += 250) {
    double g = GainDb(SoundFirTaps, n, clock, f);
    ASSERT_GE(g, -1.0) << f << " Hz";
    ASSERT_LE(g, 0.5) << f << " Hz";
  }
  const double nyquist = c.rate / 2.0;
  double worst = -1e9;
  double worstAt = 0;
  for (double f = nyquist; f < clock / 2; f += f < 4.0 * c.rate ? 25.0 : 250.0) {
    double g = GainDb(SoundFirTaps, n, clock, f);
    if (g > worst) {
      worst = g;
      worstAt = f;
    }
  }
  EXPECT_LE(worst, -40.0) << "at " << worstAt << " Hz";
}

std::string TableName(const ::testing::TestParamInfo<TableCase>& info) {
  return "Q" + std::to_string(info.param.quality) + (info.param.pal ? "Pal" : "Ntsc") +
         std::to_string(info.param.rate);
}

INSTANTIATE_TEST_SUITE_P(All, FirTable,
                         ::testing::Values(TableCase{1, 0, 44100}, TableCase{1, 0, 48000},
                                           TableCase{1, 0, 96000}, TableCase{1, 1, 44100},
                                           TableCase{1, 1, 48000}, TableCase{1, 1, 96000},
                                           TableCase{2, 0, 44100}, TableCase{2, 0, 48000},
                                           TableCase{2, 0, 96000}, TableCase{2, 1, 44100},
                                           TableCase{2, 1, 48000}, TableCase{2, 1, 96000}),
                         TableName);

TEST(FirSetup, OtherRatesUseTheTableOf44100WithTheirOwnStep) {
  for (int32_t rate : {11025, 22050, 32000}) {
    BootApu(0, rate, 1);
    const int32_t* half = SoundFirHalfTable(1, 0, 44100);
    for (int32_t k = 0; k < 242; k++) ASSERT_EQ(SoundFirTaps[k], half[k]) << rate << " " << k;
    EXPECT_EQ(FilterStep, uint32_t(117294545454ull / uint64_t(rate))) << rate;
    EXPECT_EQ(FilterPos, uint32_t(485) << 16);
  }
  BootApu(1, 11025, 2);
  EXPECT_EQ(FilterStep, uint32_t(108960620544ull / 11025));
  EXPECT_EQ(FilterPos, uint32_t(1025) << 16);
  const int32_t* half = SoundFirHalfTable(2, 1, 44100);
  EXPECT_EQ(SoundFirTaps[511], half[511]);
  EXPECT_EQ(SoundFirTaps[1023], half[0]);
}

}  // namespace
