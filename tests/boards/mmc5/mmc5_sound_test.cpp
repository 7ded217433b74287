// MMC5 sound: the square's period and duty in both qualities measured in the wave buffers,
// the silent short wavelengths with their frozen phase, starting and stopping through the
// high wavelength register and $5015, the PCM channel and its read mode, and registers kept
// while sound is off.
#include "boards/mmc5/mmc5_sound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/apu/sound.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"
#include "mmc5_support.h"
#include "support/rom_harness.h"

namespace {

using mmc5_test::Write;

class Mmc5Sound : public ::testing::Test {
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
  static void Start(int rate, int quality) {
    CoreSettings.soundQuality = quality;
    SetSoundRate(rate);
    mmc5_test::LoadMapper5();
    std::memset(HqWaveBuffer, 0, sizeof(HqWaveBuffer));
    std::memset(LqWaveBuffer, 0, sizeof(LqWaveBuffer));
    SoundCycleOffset = 0;
    CpuTimestamp = 0;
    Mmc5Sound_Rebase(0);
  }
  // A register write at CPU time `time` of the frame.
  static void WriteAt(uint16_t address, uint8_t value, uint32_t time) {
    CpuTimestamp = time;
    Write(address, value);
  }

 private:
  int32_t rate_ = 0, quality_ = 0;
};

int32_t Hq(int i) { return HqWaveBuffer[i] & 0xFFFF; }

// Start indexes of the high runs and their lengths.
struct Runs {
  std::vector<int> starts, lengths;
};
Runs HighRuns(int count) {
  Runs r;
  int run = 0;
  for (int i = 0; i < count; i++) {
    if (Hq(i) != 0) {
      if (run == 0) r.starts.push_back(i);
      run++;
    } else if (run != 0) {
      r.lengths.push_back(run);
      run = 0;
    }
  }
  return r;
}

TEST_F(Mmc5Sound, SquarePeriodAndDutyHighQuality) {
  const struct {
    uint16_t wavelength;
    uint8_t duty;
    int onPhases;
  } kCases[] = {{7, 0, 1}, {0x1FF, 1, 2}, {100, 2, 4}, {0x4AF, 3, 6}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "wavelength " << c.wavelength << " duty " << int(c.duty));
    Start(44100, 1);
    WriteAt(0x5000, uint8_t(c.duty << 6 | 0x0C), 0);
    WriteAt(0x5002, uint8_t(c.wavelength & 0xFF), 0);
    WriteAt(0x5003, uint8_t(c.wavelength >> 8), 0);
    // Each of the eight phases lasts 2 x (wavelength + 1) cycles; the first phase ends
    // after one cycle (the counter starts at 0).
    int phase = 2 * (c.wavelength + 1);
    int cycles = phase * 16 + 2;
    ASSERT_LT(cycles, kHqWaveBufferSize);
    CpuTimestamp = uint32_t(cycles);
    Mmc5Sound_EndFrameHq();
    Runs runs = HighRuns(cycles);
    ASSERT_EQ(runs.starts.size(), 3u);
    EXPECT_EQ(runs.starts[1], 1 + 7 * phase);
    EXPECT_EQ(runs.starts[2] - runs.starts[1], phase * 8);
    EXPECT_EQ(runs.lengths[1], phase * c.onPhases);
    EXPECT_EQ(Hq(runs.starts[1]), 12 << 8);
  }
}

TEST_F(Mmc5Sound, SquarePeriodLowQuality) {
  // 44100 Hz: one output sample is about 40.6 CPU cycles. Wavelength 255 gives a period of
  // 16 x 256 = 4096 cycles, about 100.9 samples; duty 2 is on for half of it.
  Start(44100, 0);
  Write(0x5000, 0x8F);
  Write(0x5002, 0xFF);
  Write(0x5003, 0x00);
  CpuTimestamp = 29780;
  Mmc5Sound_RenderSquareLq(0);
  int samples = LqSoundPosition() >> 4;
  int rises = 0;
  int64_t sum = 0;
  for (int i = 1; i < samples; i++) {
    if (LqWaveBuffer[i] > 0 && LqWaveBuffer[i - 1] == 0) rises++;
    sum += LqWaveBuffer[i];
  }
  // 29780 cycles hold 7.27 periods.
  EXPECT_GE(rises, 6);
  EXPECT_LE(rises, 8);
  // Half the time at 16 steps of (15 << 4) per sample.
  double expected = 0.5 * (samples - 1) * 16 * (15 << 4);
  EXPECT_NEAR(double(sum), expected, expected * 0.05);
}

TEST_F(Mmc5Sound, ShortWavelengthIsSilentWithItsPhaseFrozen) {
  Start(44100, 1);
  WriteAt(0x5000, 0x4F, 0);  // duty 1: phases 0-1 on
  WriteAt(0x5002, 6, 0);
  WriteAt(0x5003, 0, 0);
  CpuTimestamp = 1000;
  Mmc5Sound_EndFrameHq();
  for (int i = 0; i < 1000; i++) ASSERT_EQ(Hq(i), 0) << i;
  // 7 is the lowest audible wavelength; the phase starts where it stood.
  WriteAt(0x5002, 7, 1000);
  CpuTimestamp = 1100;
  Mmc5Sound_EndFrameHq();
  EXPECT_NE(Hq(1000), 0);
}

TEST_F(Mmc5Sound, EnableStopsUntilTheHighWavelengthIsWritten) {
  Start(44100, 1);
  WriteAt(0x5000, 0xBF, 0);  // duty 2, volume 15
  WriteAt(0x5002, 20, 0);
  WriteAt(0x5003, 0, 0);
  WriteAt(0x5015, 0, 500);
  WriteAt(0x5015, 1, 600);  // does not restart square 0 by itself
  CpuTimestamp = 2000;
  Mmc5Sound_EndFrameHq();
  EXPECT_EQ(HighRuns(500).starts.empty(), false);
  for (int i = 500; i < 2000; i++) ASSERT_EQ(Hq(i), 0) << i;
  EXPECT_EQ(Mmc5SoundEnable, 1);
  WriteAt(0x5003, 0, 2000);
  CpuTimestamp = 3000;
  Mmc5Sound_EndFrameHq();
  EXPECT_FALSE(HighRuns(3000).starts.empty());
  EXPECT_EQ(Mmc5SquareRunning, 1);
}

TEST_F(Mmc5Sound, PcmValueAndReadMode) {
  Start(44100, 1);
  WriteAt(0x5011, 0x40, 0);
  WriteAt(0x5010, 0x40, 100);  // read mode from cycle 100: silent
  WriteAt(0x5010, 0x00, 200);
  WriteAt(0x5011, 0x00, 300);  // value 0: silent
  CpuTimestamp = 400;
  Mmc5Sound_EndFrameHq();
  EXPECT_EQ(Hq(0), 32 * 0x40);
  EXPECT_EQ(Hq(99), 32 * 0x40);
  EXPECT_EQ(Hq(100), 0);
  EXPECT_EQ(Hq(250), 32 * 0x40);
  EXPECT_EQ(Hq(350), 0);

  Start(44100, 0);
  Write(0x5011, 0xFF);
  CpuTimestamp = 2000;
  Mmc5Sound_RenderPcmLq();
  EXPECT_EQ(LqWaveBuffer[10], 16 * 2 * 0xFF);
}

TEST_F(Mmc5Sound, SoundOffKeepsRegistersAndFrameSlotsComeWithTheFirstWrite) {
  Start(0, 0);
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, nullptr);
  Write(0x5000, 0x8F);
  Write(0x5006, 0x34);
  Write(0x5007, 0x0A);  // bits 8-10 only
  Write(0x5011, 0x22);
  EXPECT_EQ(Mmc5SquareControl[0], 0x8F);
  EXPECT_EQ(Mmc5SquarePeriod[1], 0x234);
  EXPECT_EQ(Mmc5SquareRunning, 2);
  EXPECT_EQ(Mmc5PcmValue, 0x22);
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, Mmc5Sound_EndFrameLq);
  EXPECT_EQ(ExpansionSound.endFrameHighQuality, Mmc5Sound_EndFrameHq);
  EXPECT_EQ(ExpansionSound.soundSettingsChanged, Mmc5Sound_Setup);
  // A later rate change plays what was written.
  CoreSettings.soundQuality = 1;
  SetSoundRate(44100);
  std::memset(HqWaveBuffer, 0, sizeof(HqWaveBuffer));
  SoundCycleOffset = 0;
  CpuTimestamp = 0;
  Mmc5Sound_Rebase(0);
  CpuTimestamp = 100;
  Mmc5Sound_EndFrameHq();
  EXPECT_EQ(Hq(50), 32 * 0x22);
}

}  // namespace
