// The high-quality paths end to end: a tone keeps its pitch and every frame's sound time
// becomes output samples, at quality 1 and 2.
#include "core/apu/apu_fixture.h"
#include "core/apu/sound_checks.h"
#include "spectrum.h"

using namespace apu_test;
using sound_hq_test::PeakFrequency;

namespace {

struct ToneCase {
  int32_t quality;
  int32_t rate;
  bool triangle;
};

class HqTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(HqTone, KeepsItsPitch) {
  const ToneCase& c = GetParam();
  BootApu(0, c.rate, c.quality);
  if (c.triangle) {
    Write(0x4015, 0x04);
    Write(0x4008, 0xFF);  // control set: the linear counter holds
    Write(0x400A, 126);   // 1789772.7 / (32 x 127)
    Write(0x400B, 0x00);
  } else {
    Write(0x4015, 0x01);
    Write(0x4000, 0xBF);  // 50 % duty, halt, constant volume 15
    Write(0x4002, 253);   // 1789772.7 / (16 x 254)
    Write(0x4003, 0x00);
  }
  // One second after the DC stage settled; 1 Hz steps against a 1 % tolerance.
  double f = PeakFrequency(Collect(90, 30), c.rate, 200, 1000);
  EXPECT_NEAR(f, 440.4, 4.4);
}

INSTANTIATE_TEST_SUITE_P(Qualities, HqTone,
                         ::testing::Values(ToneCase{1, 44100, false}, ToneCase{2, 48000, false},
                                           ToneCase{1, 11025, false}, ToneCase{2, 44100, true},
                                           ToneCase{1, 96000, true}));

TEST(HqTone, SquareBelowPeriodEightIsSilentAndFrozen) {
  BootApu(0, 44100, 1);
  std::vector<int32_t> silent = Collect(10, 0);
  BootApu(0, 44100, 1);
  Write(0x4015, 0x01);
  Write(0x4000, 0xBF);
  Write(0x4002, 7);
  Write(0x4003, 0x00);
  int32_t counter = ApuRender.squareHqCounter[0];
  EXPECT_EQ(Collect(10, 0), silent);
  EXPECT_EQ(SquarePhase[0], 7);
  EXPECT_EQ(ApuRender.squareHqCounter[0], counter);
}

struct ConservationCase {
  int32_t pal;
  int32_t rate;
  int32_t quality;
};

class HqConservation : public ::testing::TestWithParam<ConservationCase> {};

// The decimator carries its position in 16.16 across frames, so nothing is lost but the
// filter's delay once at the start: the first output needs taps + 1 cycles of input.
TEST_P(HqConservation, SixHundredFramesGiveTheRateTimesTheTime) {
  const ConservationCase& c = GetParam();
  BootApu(c.pal, c.rate, c.quality);
  Write(0x4015, 0x0F);
  Write(0x4000, 0xBF);
  Write(0x4002, 0x80);
  Write(0x4003, 0x00);
  int64_t total = 0;
  int64_t cycles = 0;
  for (int32_t f = 0; f < 600; f++) {
    cycles += FrameCycles(c.pal, f);
    int32_t n = RunFrame(c.pal, f);
    int32_t* buffer = nullptr;
    ASSERT_EQ(GetSoundBuffer(&buffer), n);
    total += n;
  }
  double clock = c.pal ? 1662607.125 : 1789772.727272;
  int32_t kept = c.quality == 2 ? 1025 : 485;
  EXPECT_EQ(SoundCycleOffset, kept);
  double expected = double(cycles - kept) * c.rate / clock;
  EXPECT_NEAR(double(total), expected, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, HqConservation,
                         ::testing::Values(ConservationCase{0, 44100, 1}, ConservationCase{1, 48000, 1},
                                           ConservationCase{0, 96000, 2}, ConservationCase{1, 44100, 2}));

}  // namespace
