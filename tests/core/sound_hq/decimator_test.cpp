// The decimator and the high-quality frame end: the decimation against the plain sum over
// every tap, the kept tail, continuity across frames, a short input, and the volume and DC
// stage at the high-quality scale.
#include <cmath>
#include <numbers>
#include <vector>

#include "core/apu/apu_fixture.h"
#include "core/apu/sound_checks.h"
#include "spectrum.h"

using namespace apu_test;

namespace {

// The decimation as defined: each FIR output the sum over every tap of tap x input, in
// 64 bits, / 64; two outputs interpolated at FilterPos.
std::vector<int32_t> PlainDecimation(const std::vector<int32_t>& in, uint32_t pos, int32_t taps) {
  auto fir = [&](int32_t p) {
    int64_t sum = 0;
    for (int32_t j = 0; j < taps; j++) sum += int64_t(SoundFirTaps[j]) * in[p - j];
    return sum >> 6;
  };
  std::vector<int32_t> out;
  const uint32_t end = uint32_t(in.size() - 1) << 16;
  for (; pos < end && out.size() < size_t(kSoundBufferSize); pos += FilterStep) {
    const int64_t f = pos & 0xFFFF;
    const int32_t p = int32_t(pos >> 16);
    out.push_back(int32_t(((65536 - f) * fir(p) + f * fir(p + 1)) >> 27));
  }
  return out;
}

// A frame of input: runs of random lengths between shortest and longest at random levels up
// to the loudest mix (the high-quality path's own signal is such runs), and optionally a
// burst of a new level every cycle in the middle (noise at its shortest period, a chip's
// wave), where the window holds more changes than the fast sum is worth.
std::vector<int32_t> RunsOfLevels(uint32_t seed, int32_t shortest, int32_t longest, bool burst) {
  std::vector<int32_t> in(30000);
  auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  for (size_t i = 0; i < in.size();) {
    int32_t level = int32_t(next() % 82000);
    for (uint32_t n = shortest + next() % (longest - shortest + 1); n > 0 && i < in.size(); n--)
      in[i++] = level;
  }
  if (burst)
    for (size_t i = 12000; i < 15000; i++) in[i] = int32_t(next() % 82000);
  return in;
}

TEST(HqDecimation, EqualsThePlainSumOverEveryTap) {
  struct Case {
    int32_t quality, pal, rate;
    int32_t shortest, longest;
    bool burst;
  };
  const Case cases[] = {
      {1, 0, 44100, 20, 400, false},  // a few changes per window
      {2, 1, 48000, 20, 400, true},   // and a stretch of changes every cycle
      {1, 0, 96000, 1, 3, false},     // changes throughout
      {2, 0, 44100, 1, 1, false},    {1, 1, 22050, 200, 2000, true},
  };
  uint32_t seed = 7;
  for (const Case& c : cases) {
    BootApu(c.pal, c.rate, c.quality);
    const int32_t taps = FirTapCount(c.quality);
    // Two frames: the second starts where the first left FilterPos.
    for (int frame = 0; frame < 2; frame++) {
      const std::vector<int32_t> in = RunsOfLevels(seed++, c.shortest, c.longest, c.burst);
      const std::vector<int32_t> expected = PlainDecimation(in, FilterPos, taps);
      std::vector<int32_t> out(kSoundBufferSize);
      const int count = DecimateToOutputRate(in.data(), out.data(), int(in.size()));
      ASSERT_EQ(size_t(count), expected.size()) << c.quality << " " << c.rate;
      for (int k = 0; k < count; k++)
        ASSERT_EQ(out[k], expected[k]) << c.quality << " " << c.rate << " sample " << k;
    }
  }
}

TEST(HqFrameEnd, KeepsTapsPlusOneMixedValuesAtTheFront) {
  for (int32_t quality : {1, 2}) {
    BootApu(0, 44100, quality);
    Write(0x4011, 100);  // a constant DMC level
    RunFrame(0, 0);
    int32_t kept = quality == 2 ? 1025 : 485;
    EXPECT_EQ(SoundCycleOffset, kept) << quality;
    for (int32_t p : ApuRenderPos) EXPECT_EQ(p, kept) << quality;
    // The stopped triangle holds its first level (15) beside the DMC.
    int32_t mixed = TndMixTable[3 * 15 + 100];
    for (int32_t i = 0; i < kept; i++) ASSERT_EQ(HqWaveBuffer[i], mixed) << quality << " " << i;
    EXPECT_EQ(HqWaveBuffer[kept], 0) << quality;
    EXPECT_EQ(HqWaveBuffer[kHqWaveBufferSize - 1], 0) << quality;
  }
}

// A fake expansion chip that renders a sine into the low 16 bits by the chip contract: up
// to the present at the frame end, positions rebased after the buffer moves.
struct SineChip {
  int32_t position;
  int64_t time;  // CPU cycles rendered so far
  double hz;
  double clock;
};
SineChip Sine;

void SineEndFrame() {
  int32_t end = HqSoundPosition();
  for (int32_t i = Sine.position; i < end; i++, Sine.time++) {
    double phase = 2.0 * std::numbers::pi * Sine.hz * double(Sine.time) / Sine.clock;
    HqWaveBuffer[i] += int32_t(9000.0 + 8000.0 * std::sin(phase));
  }
  Sine.position = end;
}

void SineRebase(int32_t position) { Sine.position = position; }

struct SineCase {
  int32_t quality;
  int32_t pal;
  int32_t rate;
};

class HqContinuity : public ::testing::TestWithParam<SineCase> {};

// A dropped, doubled or misplaced sample at a frame seam is a kink: the second difference
// of a clean sine never exceeds amplitude x (2 pi f / rate)^2, a kink's is many times that.
TEST_P(HqContinuity, ASineCrossesFrameSeamsWithoutAKink) {
  const SineCase& c = GetParam();
  BootApu(c.pal, c.rate, c.quality);
  double clock = c.pal ? 1662607.125 : 1789772.727272;
  Sine = SineChip{0, 0, 1000.0, clock};
  ExpansionSound.endFrameHighQuality = SineEndFrame;
  ExpansionSound.rebaseHighQuality = SineRebase;
  std::vector<int32_t> s = Collect(24, 12);  // the DC stage's start-up transient gone
  ASSERT_GT(s.size(), 1000u);
  double peak = 0;
  for (int32_t v : s) peak = std::max(peak, std::fabs(double(v)));
  double w = 2.0 * std::numbers::pi * Sine.hz / c.rate;
  double bound = peak * w * w * 1.3 + 8.0;
  for (size_t i = 1; i + 1 < s.size(); i++) {
    double d2 = std::fabs(double(s[i + 1]) - 2.0 * s[i] + s[i - 1]);
    ASSERT_LE(d2, bound) << "sample " << i << " of " << s.size();
  }
  EXPECT_NEAR(sound_hq_test::PeakFrequency(s, c.rate, 500, 1500), 1000.0, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, HqContinuity,
                         ::testing::Values(SineCase{1, 0, 44100}, SineCase{2, 1, 48000},
                                           SineCase{1, 0, 11025}, SineCase{2, 0, 96000}));

// Switching from low quality leaves a few cycles of sound time; a frame shorter than the
// kept count must neither read before the buffer nor lose its place.
TEST(HqFrameEnd, InputShorterThanTheKeptCountGoesToTheEndOfTheTail) {
  BootApu(0, 44100, 1);
  Write(0x4011, 50);
  Step(100);
  ASSERT_EQ(ApuFlushFrame(), 0);
  CpuTimestamp = 0;
  EXPECT_EQ(SoundCycleOffset, 485);
  for (int32_t i = 0; i < 385; i++) ASSERT_EQ(HqWaveBuffer[i], 0) << i;
  for (int32_t i = 385; i < 485; i++) ASSERT_EQ(HqWaveBuffer[i], TndMixTable[3 * 15 + 50]) << i;
  // Nothing lost: the short frame and the next one give what one frame of both lengths gives.
  Step(29781);
  int32_t afterShort = ApuFlushFrame();
  CpuTimestamp = 0;
  BootApu(0, 44100, 1);
  Write(0x4011, 50);
  Step(29881);
  EXPECT_NEAR(afterShort, ApuFlushFrame(), 1);
}

TEST(HqOutputStage, ConstantLevelDecaysWithinHalfASecond) {
  for (int32_t quality : {1, 2}) {
    BootApu(0, 44100, quality);
    Write(0x4011, 0x7F);  // the DMC's highest level, held
    std::vector<int32_t> s = Collect(30, 0);
    int32_t peak = 0;
    for (int32_t v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 1000) << quality;
    EXPECT_LT(std::abs(s.back()), peak / 100 + 1) << quality;
  }
}

TEST(HqOutputStage, ClampsExactlyAtTheSixteenBitLimits) {
  BootApu(0, 44100, 1);
  std::vector<int32_t> out(64);
  std::vector<int32_t> loud(64, 1 << 24);
  FilterSoundOutput(loud.data(), out.data(), 64);
  EXPECT_EQ(out[0], -32768);
  std::vector<int32_t> neg(64, -(1 << 24));
  FilterSoundOutput(neg.data(), out.data(), 64);
  EXPECT_EQ(out[0], 32767);
  // The loudest mix the high-quality path can make stays inside 16 bits after the stage.
  BootApu(0, 44100, 2);
  ExpansionSound.endFrameHighQuality = [] {
    for (int32_t i = 0; i < HqSoundPosition(); i++) HqWaveBuffer[i] |= 0xFFFF;
  };
  Write(0x4011, 0x7F);
  for (int32_t f = 0; f < 3; f++) {
    int32_t n = RunFrame(0, f);
    for (int32_t i = 0; i < n; i++) {
      ASSERT_GE(SoundBuffer[i], -32768);
      ASSERT_LE(SoundBuffer[i], 32767);
    }
  }
}

}  // namespace
