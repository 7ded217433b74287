// VRC6 and FME-07 sound: tone periods and duty in both qualities measured in the wave
// buffers, the render of the old registers up to the moment of a write, which registers
// bring which channels up to date, the ExpansionSound slots each chip fills and when, and
// the frame's samples through the audio unit's flush.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "boards/konami/vrc6_sound.h"
#include "boards/sunsoft/fme07_sound.h"
#include "core/apu/sound.h"
#include "core/cartridge/board_table.h"
#include "core/machine/machine.h"
#include "support/rom_harness.h"
#include "vrc_support.h"

namespace {

using vrc_test::LoadNumbered;
using vrc_test::WriteAt;

class ChipSound : public ::testing::Test {
 protected:
  void SetUp() override {
    // The core's start-up sets the sound defaults: it must come before the settings below.
    ASSERT_TRUE(rom_harness::EnsureCore());
    rate_ = CoreSettings.soundRate;
    quality_ = CoreSettings.soundQuality;
  }
  void TearDown() override {
    CloseGame();
    CoreSettings.soundQuality = quality_;
    SetSoundRate(rate_);
  }
  // Sound settings first, then the board: its init picks the renderers.
  static void Start(int mapper, int rate, int quality) {
    CoreSettings.soundQuality = quality;
    SetSoundRate(rate);
    LoadNumbered(mapper);
    std::memset(HqWaveBuffer, 0, sizeof(HqWaveBuffer));
    std::memset(LqWaveBuffer, 0, sizeof(LqWaveBuffer));
    SoundCycleOffset = 0;
    CpuTimestamp = 0;
  }

 private:
  int32_t rate_ = 0, quality_ = 0;
};

// The chips' own part of each high-quality value.
int32_t Hq(int i) { return HqWaveBuffer[i] & 0xFFFF; }

// Indexes where a sequence rises from below to at least `threshold`, and the lengths of its
// high runs.
struct Edges {
  std::vector<int> rises, highRuns;
};
template <typename F>
Edges FindEdges(F value, int count, int32_t threshold) {
  Edges e;
  int run = 0;
  for (int i = 0; i < count; i++) {
    bool high = value(i) >= threshold;
    bool wasHigh = i > 0 && value(i - 1) >= threshold;
    if (high && !wasHigh && i > 0) e.rises.push_back(i);
    if (high) run++;
    if (!high && run > 0) {
      if (!e.rises.empty()) e.highRuns.push_back(run);
      run = 0;
    }
  }
  return e;
}

std::vector<int> Gaps(const std::vector<int>& rises) {
  std::vector<int> gaps;
  for (size_t i = 1; i < rises.size(); i++) gaps.push_back(rises[i] - rises[i - 1]);
  return gaps;
}

TEST_F(ChipSound, Vrc6PulseHighQualityPeriodAndDuty) {
  struct Case {
    uint8_t reg0;
    int period;
    int highSteps;  // of 16
  } const kCases[] = {{0x7F, 0xFF, 8}, {0x0F, 0x7F, 15}, {0x3F, 0x1FF, 12}};
  for (const Case& c : kCases) {
    Start(24, 44100, 1);
    WriteAt(0x9000, c.reg0, 0);
    WriteAt(0x9001, uint8_t(c.period), 0);
    WriteAt(0x9002, uint8_t(0x80 | (c.period >> 8)), 0);
    CpuTimestamp = 39000;
    Vrc6Sound_EndFrameHq();
    Edges e = FindEdges(Hq, 39000, 1);
    ASSERT_GE(e.rises.size(), 3u) << int(c.reg0);
    for (int gap : Gaps(e.rises)) EXPECT_EQ(gap, 16 * (c.period + 1)) << int(c.reg0);
    for (int run : e.highRuns) EXPECT_EQ(run, c.highSteps * (c.period + 1)) << int(c.reg0);
    EXPECT_EQ(Hq(e.rises[0]), 15 * 192);
  }
}

TEST_F(ChipSound, Vrc6SawtoothSequence) {
  Start(24, 44100, 1);
  WriteAt(0xB000, 0x3F, 0);
  WriteAt(0xB001, 9, 0);  // each step lasts 2 x (9 + 1) cycles
  WriteAt(0xB002, 0x80, 0);
  CpuTimestamp = 20 * 21 + 1;
  Vrc6Sound_EndFrameHq();
  std::vector<int> steps;
  for (int i = 1; i < 20 * 21; i += 20) steps.push_back(Hq(i) / 192);
  // The accumulator is not cut to 8 bits; only its bits 3-7 reach the output. Its phase
  // runs on across set-ups, so the first full cycle starts within seven steps.
  const std::vector<int> kTwoCycles = {7, 15, 23, 31, 7, 15, 0, 7, 15, 23, 31, 7, 15, 0};
  bool found = false;
  for (size_t k = 0; k <= 7 && !found; k++) {
    found = std::equal(kTwoCycles.begin(), kTwoCycles.end(), steps.begin() + long(k));
  }
  EXPECT_TRUE(found) << ::testing::PrintToString(steps);
}

// The write renders the channel up to its moment with the old registers.
TEST_F(ChipSound, Vrc6WriteRendersOldRegistersFirst) {
  Start(24, 44100, 1);
  WriteAt(0x9000, 0x8F, 0);  // constant output, volume 15
  WriteAt(0x9002, 0x80, 0);
  WriteAt(0x9000, 0x85, 1000);  // volume 5 from cycle 1000
  WriteAt(0x9002, 0x00, 2000);  // off from cycle 2000
  CpuTimestamp = 3000;
  Vrc6Sound_EndFrameHq();
  EXPECT_EQ(Hq(0), 15 * 192);
  EXPECT_EQ(Hq(999), 15 * 192);
  EXPECT_EQ(Hq(1000), 5 * 192);
  EXPECT_EQ(Hq(1999), 5 * 192);
  EXPECT_EQ(Hq(2000), 0);
  EXPECT_EQ(Hq(2999), 0);
}

TEST_F(ChipSound, Vrc6LowQualityToneFrequency) {
  Start(24, 44100, 0);
  const int period = 0xFF;  // 16 x 256 cycles: 437 Hz, 100.9 samples
  WriteAt(0x9000, 0x7F, 0);
  WriteAt(0x9001, uint8_t(period), 0);
  WriteAt(0x9002, 0x80, 0);
  CpuTimestamp = 60000;
  Vrc6Sound_EndFrameLq(0);
  int samples = LqSoundPosition() >> 4;
  Edges e = FindEdges([](int i) { return LqWaveBuffer[i]; }, samples, 16 * 180 / 2);
  ASSERT_GE(e.rises.size(), 10u);
  double expected = 44100.0 * 16 * (period + 1) / 1789772.7272;
  double measured = double(e.rises.back() - e.rises.front()) / double(e.rises.size() - 1);
  EXPECT_NEAR(measured, expected, 0.2);
  // Duty 7: 8 of 16 steps high, 180 per 1/16 sample.
  int64_t sum = 0;
  for (int i = e.rises.front(); i < e.rises.back(); i++) sum += LqWaveBuffer[i];
  EXPECT_NEAR(double(sum) / (e.rises.back() - e.rises.front()), 16 * 180 / 2.0, 20.0);
}

TEST_F(ChipSound, Vrc6SlotsAndSoundOff) {
  Start(24, 44100, 0);
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, Vrc6Sound_EndFrameLq);
  EXPECT_EQ(ExpansionSound.endFrameHighQuality, Vrc6Sound_EndFrameHq);
  EXPECT_EQ(ExpansionSound.rebaseHighQuality, Vrc6Sound_Rebase);
  EXPECT_EQ(ExpansionSound.soundSettingsChanged, Vrc6Sound_Setup);
  // Sound off: the bytes are stored, nothing is rendered.
  Start(24, 0, 1);
  WriteAt(0x9000, 0x8F, 0);
  WriteAt(0x9002, 0x80, 0);
  WriteAt(0x9000, 0x85, 1000);
  EXPECT_EQ(InesMapperBytes[8], 0x85);
  EXPECT_EQ(Hq(500), 0);
}

TEST_F(ChipSound, Fme07SquarePeriodsAndMixer) {
  Start(69, 44100, 1);
  EXPECT_EQ(ExpansionSound.endFrameHighQuality, nullptr);  // until the first register write
  EXPECT_EQ(ExpansionSound.rebaseHighQuality, Fme07Sound_Rebase);
  EXPECT_EQ(ExpansionSound.soundSettingsChanged, Fme07Sound_Setup);
  auto reg = [](int r, uint8_t v) {
    WriteAt(0xC000, uint8_t(r), 0);
    WriteAt(0xE000, v, 0);
  };
  reg(0, 0x7F);  // square 0: 32 x 128 cycles
  reg(1, 0x00);
  reg(8, 15);
  reg(2 + 14, 0x1F);  // select 16 reaches register 2: square 1, 32 x 32 cycles
  reg(3, 0);
  reg(9, 15);
  reg(7, 0x02);  // tone of square 1 off
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, Fme07Sound_EndFrameLq);
  EXPECT_EQ(ExpansionSound.endFrameHighQuality, Fme07Sound_EndFrameHq);
  CpuTimestamp = 30000;
  Fme07Sound_EndFrameHq();
  Edges e = FindEdges(Hq, 30000, 1);
  ASSERT_GE(e.rises.size(), 3u);
  for (int gap : Gaps(e.rises)) EXPECT_EQ(gap, 32 * 128);
  for (int run : e.highRuns) EXPECT_EQ(run, 16 * 128);
  EXPECT_EQ(Hq(e.rises[0]), 15 * 96);  // square 1 adds nothing
}

// Register 7 brings all three squares up to the present before it changes; a volume
// register only its own square.
TEST_F(ChipSound, Fme07WritesRenderTheSquaresTheyAffect) {
  Start(69, 44100, 1);
  auto reg = [](int r, uint8_t v, uint32_t t) {
    WriteAt(0xC000, uint8_t(r), t);
    WriteAt(0xE000, v, t);
  };
  reg(8, 1, 0);  // squares 0 and 2 at volume 1 and 2, period 0: toggling every 16 cycles
  reg(10, 2, 0);
  reg(9, 4, 0);
  reg(9, 4, 1000);     // renders square 1 only up to 1000
  reg(7, 0x07, 2000);  // all three up to 2000, then all tones off
  CpuTimestamp = 3000;
  Fme07Sound_EndFrameHq();
  int32_t sum = 0;
  for (int i = 0; i < 2000; i++) sum += Hq(i);
  // Each square is high on cycles 32k + 1 to 32k + 16: 1007 of the first 2000.
  EXPECT_EQ(sum, 1007 * (1 + 2 + 4) * 96);
  for (int i = 2000; i < 3000; i++) ASSERT_EQ(Hq(i), 0) << i;
}

// Volume 0 freezes the phase in low quality; a 2048-cycle period spans more than 2^31
// counter units, which must not wrap.
TEST_F(ChipSound, Fme07LowQualityLongPeriodAndFrozenPhase) {
  Start(69, 44100, 0);
  auto reg = [](int r, uint8_t v, uint32_t t) {
    WriteAt(0xC000, uint8_t(r), t);
    WriteAt(0xE000, v, t);
  };
  reg(0, 0xFF, 0);
  reg(1, 0x07, 0);  // P = 0x7FF: half period 16 x 2048 = 32768 cycles
  reg(8, 15, 0);
  CpuTimestamp = 100000;
  Fme07Sound_EndFrameLq(0);
  int samples = LqSoundPosition() >> 4;
  const int32_t full = 16 * 15 * 6;
  double half = 32768.0 * 44100.0 / 1789772.7272;  // 807.4 samples
  EXPECT_EQ(LqWaveBuffer[10], full);
  EXPECT_EQ(LqWaveBuffer[int(half) - 2], full);
  EXPECT_EQ(LqWaveBuffer[int(half) + 2], 0);
  EXPECT_EQ(LqWaveBuffer[int(2 * half) + 2], full);
  ASSERT_GT(samples, int(2 * half) + 2);
}

TEST_F(ChipSound, FlushCarriesChipsIntoTheFramesSamples) {
  for (int quality : {0, 1}) {
    Start(24, 44100, quality);
    WriteAt(0x9000, 0x0F, 0);
    WriteAt(0x9001, 0x40, 0);
    WriteAt(0x9002, 0x80, 0);
    CpuTimestamp = 29780;
    int count = ApuFlushFrame();
    ASSERT_GT(count, 700) << quality;
    int32_t lo = SoundBuffer[0], hi = SoundBuffer[0];
    for (int i = 0; i < count; i++) {
      lo = std::min(lo, SoundBuffer[i]);
      hi = std::max(hi, SoundBuffer[i]);
    }
    EXPECT_GT(hi - lo, 1000) << "the pulse is heard, quality " << quality;
  }
}

}  // namespace
