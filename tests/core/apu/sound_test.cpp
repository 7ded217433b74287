// Low-quality sound: mix tables, tones, sample conservation, settings and render positions.
#include <cmath>
#include <vector>

#include "apu_fixture.h"
#include "sound_checks.h"

using namespace apu_test;

namespace {

TEST(MixTables, ValuesAtTheirPointsAndShiftedForLowQuality) {
  BootApu(0, 44100, 1);
  EXPECT_EQ(SquareMixTable[0], 0);
  EXPECT_EQ(SquareMixTable[1], 190);
  EXPECT_EQ(SquareMixTable[15], 2438);
  EXPECT_EQ(SquareMixTable[30], 4219);
  EXPECT_EQ(TndMixTable[1], 109);
  EXPECT_EQ(TndMixTable[202], 12164);
  SetSoundQuality(0);
  EXPECT_EQ(SquareMixTable[15], 2438 >> 4);
  EXPECT_EQ(SquareMixTable[30], 4219 >> 4);
  EXPECT_EQ(TndMixTable[202], 12164 >> 4);
}

TEST(SoundSettings, RateAndQualityAreHeldToWhatTheBuffersTake) {
  struct {
    int in, out;
  } rates[] = {{0, 0},        {8000, 8000},   {11025, 11025}, {96000, 96000},
               {7999, 44100}, {96001, 44100}, {-1, 44100},    {1 << 30, 44100}};
  BootApu(0, 0);
  for (auto r : rates) {
    SetSoundRate(r.in);
    EXPECT_EQ(CoreSettings.soundRate, r.out) << r.in;
  }
  SetSoundQuality(-3);
  EXPECT_EQ(CoreSettings.soundQuality, 0);
  SetSoundQuality(7);
  EXPECT_EQ(CoreSettings.soundQuality, 2);
}

TEST(SoundSettings, FramePeriodFollowsTheSystemEvenWithSoundOff) {
  BootApu(1, 0);
  EXPECT_EQ(FramePeriod, kFramePeriodPal);
  PalEmulation = 0;
  SetupSound();
  EXPECT_EQ(FramePeriod, kFramePeriodNtsc);
}

TEST(Tone, SquareAt440Hz) {
  BootApu(0, 44100);
  Write(0x4015, 0x01);
  Write(0x4000, 0xBF);  // 50 % duty, halt, constant volume 15
  Write(0x4002, 253);
  Write(0x4003, 0x00);
  double f = ZeroCrossingFrequency(Collect(90, 30), 44100);
  EXPECT_NEAR(f, 440.4, 4.4);
}

TEST(Tone, TriangleAt440Hz) {
  BootApu(0, 48000);
  Write(0x4015, 0x04);
  Write(0x4008, 0xFF);  // control set: the linear counter holds
  Write(0x400A, 126);   // 1789772.7 / (32 x 127)
  Write(0x400B, 0x00);
  double f = ZeroCrossingFrequency(Collect(90, 30), 48000);
  EXPECT_NEAR(f, 440.4, 4.4);
}

TEST(Tone, ShortNoiseRepeatsAtItsPeriod) {
  BootApu(0, 44100);
  Write(0x4015, 0x08);
  Write(0x400C, 0x3F);  // halt, constant volume 15
  Write(0x400E, 0x88);  // short mode, half-period 101: 93 x 202 cycles = 95.27 Hz
  Write(0x400F, 0x00);
  std::vector<int32_t> s = Collect(60, 20);
  double mean = 0;
  for (int32_t v : s) mean += v;
  mean /= double(s.size());
  // The strongest autocorrelation lag between 300 and 700 samples is the period (462.9).
  int32_t best = 0;
  double bestSum = -1e300;
  for (int32_t lag = 300; lag <= 700; lag++) {
    double sum = 0;
    for (size_t i = 0; i + lag < s.size(); i++) sum += (s[i] - mean) * (s[i + lag] - mean);
    if (sum > bestSum) {
      bestSum = sum;
      best = lag;
    }
  }
  EXPECT_NEAR(44100.0 / best, 95.27, 0.96);
}

TEST(Tone, SquareWithPeriodBelowEightIsSilent) {
  auto run = [](bool square) {
    BootApu(0, 44100);
    if (square) {
      Write(0x4015, 0x01);
      Write(0x4000, 0xBF);
      Write(0x4002, 7);
      Write(0x4003, 0x00);
    }
    return Collect(20, 0);
  };
  std::vector<int32_t> silent = run(false);
  std::vector<int32_t> sevens = run(true);
  EXPECT_EQ(sevens, silent);
  EXPECT_EQ(SquarePhase[0], 7);  // frozen while silent
}

struct ConservationCase {
  int32_t pal;
  int32_t rate;
};

class SampleConservation : public ::testing::TestWithParam<ConservationCase> {};

TEST_P(SampleConservation, SixHundredFramesGiveTheRateTimesTheTime) {
  const ConservationCase& c = GetParam();
  BootApu(c.pal, c.rate);
  Write(0x4015, 0x0F);  // some sound, so the renderers run their busy loops
  Write(0x4000, 0xBF);
  Write(0x4002, 0x80);
  Write(0x4003, 0x00);
  int64_t total = 0;
  for (int32_t f = 0; f < 600; f++) {
    int32_t n = RunFrame(c.pal, f);
    int32_t* buffer = nullptr;
    EXPECT_EQ(GetSoundBuffer(&buffer), n);
    EXPECT_EQ(buffer, SoundBuffer);
    total += n;
  }
  double clock = c.pal ? 1662607.125 : 1789772.727272;
  double expected = 600.0 * c.rate * (c.pal ? 33247.5 : 29780.5) / clock;
  // Each frame end keeps the partial sample only to 1/16 sample and the carried time only to
  // whole CPU cycles, so a frame may drop up to 1/16 sample plus one cycle of sound time:
  // never more, and samples are never made up.
  double mostLost = 600.0 * (1.0 / 16 + c.rate / clock);
  EXPECT_LE(double(total), expected + 2.0);
  EXPECT_GE(double(total), expected - mostLost - 2.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, SampleConservation,
                         ::testing::Values(ConservationCase{0, 44100}, ConservationCase{0, 48000},
                                           ConservationCase{0, 96000}, ConservationCase{1, 44100},
                                           ConservationCase{1, 48000}, ConservationCase{1, 96000}));

TEST(Flush, NoCyclesNoSamplesAndSoundOffGivesZero) {
  BootApu(0, 44100);
  EXPECT_EQ(ApuFlushFrame(), 0);
  SetSoundRate(0);
  Step(29780);
  EXPECT_EQ(ApuFlushFrame(), 0);
  EXPECT_EQ(SoundSampleCount, 0);
}

TEST(RenderPosition, NeverMovesBackAndClampsToTheBuffer) {
  BootApu(0, 96000);
  Write(0x4015, 0x04);
  Step(20000);
  RunApuRenderer(RenderDmc);
  int32_t reached = ApuRenderPos[2];
  ASSERT_GT(reached, 0);
  int32_t before = LqWaveBuffer[reached >> 4];
  SoundCycleOffset -= 500;  // a DMC bit rendered at an earlier cycle
  RunApuRenderer(RenderDmc);
  EXPECT_EQ(ApuRenderPos[2], reached);
  EXPECT_EQ(LqWaveBuffer[reached >> 4], before);
  // Sound time below 0 counts as 0; far beyond the frame it stops at the last slot.
  CpuTimestamp = 0;
  SoundCycleOffset = -100;
  EXPECT_EQ(LqSoundPosition(), 0);
  SoundCycleOffset = 0;
  CpuTimestamp = 200000;
  EXPECT_EQ(LqSoundPosition(), kLqWaveBufferSize * 16 - 1);
  RunApuRenderer(RenderSquare1);
  RunApuRenderer(RenderDmc);
  EXPECT_GT(ApuFlushFrame(), 0);
}

// The low-quality renderers run at every register write: a render split anywhere must add
// what one render over the same time adds, and leave the channels where it leaves them. The
// channels here step from several times per slot (noise and triangle at their shortest
// periods, at 8000 Hz several times per step) to once in many slots.
TEST(LowQualityRender, SplitAnywhereAddsWhatOneRenderAdds) {
  struct Outcome {
    std::vector<int32_t> slots;
    int32_t phase1, phase2, triangle;
    uint16_t noise;
  };
  auto render = [](int32_t rate, int32_t chunk) {
    BootApu(0, rate);
    // The renderers' counters live on from run to run (power leaves them): start both alike.
    ApuRender = ApuRenderState{};
    const uint8_t regs[][2] = {{0x15, 0x0F}, {0x00, 0xBF}, {0x01, 0x08}, {0x02, 0x08}, {0x03, 0x00},
                               {0x04, 0x7A}, {0x05, 0x08}, {0x06, 0x71}, {0x07, 0x05}, {0x08, 0xFF},
                               {0x0A, 0x05}, {0x0B, 0x00}, {0x0C, 0x3C}, {0x0E, 0x00}, {0x0F, 0x00}};
    for (const auto& r : regs) Write(0x4000 + r[0], r[1]);
    // Time moves in short instructions alike; only the extra renders differ.
    for (int32_t done = 4; done <= 20000; done += 4) {
      Step(4);
      if (done % chunk != 0) continue;
      RunApuRenderer(RenderSquare1);
      RunApuRenderer(RenderTriangle);
    }
    return Outcome{std::vector<int32_t>(LqWaveBuffer, LqWaveBuffer + kLqWaveBufferSize), SquarePhase[0],
                   SquarePhase[1], TrianglePhase, NoiseShift};
  };
  for (int32_t rate : {8000, 44100, 96000}) {
    const Outcome whole = render(rate, 20000);
    for (int32_t chunk : {4, 16, 100, 2500}) {
      const Outcome split = render(rate, chunk);
      EXPECT_EQ(split.slots, whole.slots) << rate << " in chunks of " << chunk;
      EXPECT_EQ(split.phase1, whole.phase1) << rate << " " << chunk;
      EXPECT_EQ(split.phase2, whole.phase2) << rate << " " << chunk;
      EXPECT_EQ(split.triangle, whole.triangle) << rate << " " << chunk;
      EXPECT_EQ(split.noise, whole.noise) << rate << " " << chunk;
    }
  }
}

TEST(RenderPosition, DmcBitsRenderAtTheirOwnCycleAcrossAFrameStart) {
  BootApu(0, 96000);
  MapReadRange(0x8000, 0xFFFF, [](uint32_t) -> uint8_t { return 0xFF; });
  Write(0x4010, 0x4F);  // loop, fastest rate
  Write(0x4015, 0x10);
  // Long instructions at each frame start move the bit times before the frame's first cycle.
  for (int32_t f = 0; f < 30; f++) {
    Step(7);
    RunFrame(0, f);
  }
  SUCCEED();
}

TEST(OutputStage, ConstantInputDecaysAndOutputStaysInSixteenBits) {
  BootApu(0, 44100);
  std::vector<int32_t> in(2205, 3000);
  std::vector<int32_t> out(2205);
  int32_t peak = 0;
  int32_t last = 0;
  for (int32_t block = 0; block < 10; block++) {  // 0.5 s
    std::vector<int32_t> x = in;
    FilterSoundOutput(x.data(), out.data(), int(out.size()));
    EXPECT_EQ(x[0], 0);  // consumed input is zeroed
    for (int32_t v : out) peak = std::max(peak, std::abs(v));
    last = out.back();
  }
  EXPECT_GT(peak, 1000);
  EXPECT_LT(std::abs(last), peak / 100 + 1);
  std::vector<int32_t> loud(64, 1 << 22);
  FilterSoundOutput(loud.data(), out.data(), 64);
  EXPECT_EQ(out[0], -32768);
  std::vector<int32_t> neg(64, -(1 << 22));
  FilterSoundOutput(neg.data(), out.data(), 64);
  EXPECT_EQ(out[0], 32767);
}

}  // namespace
