// The wavetable sound: a channel's advance rate in high quality against the chip's formula
// (frequency x CPU clock / (15 x 65536 x channels) samples per second), the low-quality step
// against an exact integer form of the same formula, the channel-count rule, silent
// channels, and a crafted save state (every record 0xFF) run through the renderers under the
// sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "boards/mmc/mmc_support.h"
#include "boards/namco/namco163.h"
#include "core/apu/sound.h"
#include "core/machine/machine.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"
#include "support/board_test.h"

namespace {

using mmc_test::Write;

uint8_t Read(uint16_t address) { return ReadHandlers[address](address); }

class N163Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rom_harness::EnsureCore());
    rate_ = CoreSettings.soundRate;
    quality_ = CoreSettings.soundQuality;
  }
  void TearDown() override {
    CloseGame();
    CoreSettings.soundQuality = quality_;
    SetSoundRate(rate_);
  }
  static void Start(int rate, int quality) {
    CoreSettings.soundQuality = quality;
    SetSoundRate(rate);
    mmc_test::LoadNumbered(19, 8, 16, 0, 0, "n163s.nes");
    std::memset(HqWaveBuffer, 0, sizeof HqWaveBuffer);
    std::memset(LqWaveBuffer, 0, sizeof LqWaveBuffer);
    SoundCycleOffset = 0;
    CpuTimestamp = 0;
    Namco106Sound_Setup();
  }
  // Samples 0-63 (bytes 0-31) at full scale, so every active channel gives a constant.
  static void FullScaleWave() {
    Write(0xF800, 0x80);
    for (int i = 0; i < 32; i++) Write(0x4800, 0xFF);
  }
  static void SetChannel(int k, int32_t frequency, uint8_t reg4High, uint8_t volume) {
    Write(0xF800, uint8_t(0x80 | (0x40 + 8 * k)));
    const uint8_t block[8] = {uint8_t(frequency), 0, uint8_t(frequency >> 8), 0,
                              uint8_t(reg4High | ((frequency >> 16) & 3)), 0, 0, volume};
    for (uint8_t b : block) Write(0x4800, b);
  }
  static void SetChannelCount(int channels, uint8_t volume7) {
    Write(0xF800, 0x7F);
    Write(0x4800, uint8_t(((channels - 1) << 4) | volume7));
  }
  static int64_t HqSum(int32_t cycles) {
    int64_t sum = 0;
    for (int32_t i = 0; i < cycles; i++) sum += HqWaveBuffer[i] & 0xFFFF;
    return sum;
  }
  int rate_ = 0, quality_ = 0;
};

TEST_F(N163Sound, HighQualityAdvanceFollowsTheFrequencyFormula) {
  struct Case {
    int channels;
    int32_t frequency;
  } cases[] = {{1, 0x01000}, {1, 0x2ABCD}, {8, 0x2ABCD}, {4, 0x3FFFF}};
  for (const Case& c : cases) {
    Start(44100, 1);
    SetChannelCount(c.channels, 0x0F);  // channel 7 volume 15
    SetChannel(7, c.frequency, 0xE0, 0x0F);
    SetChannelCount(c.channels, 0x0F);
    Namco106Phase[7] = 0;
    Namco106Counter[7] = 0;
    Namco106HqPos = 0;
    const int32_t cycles = 29780;
    CpuTimestamp = cycles;
    Namco106Sound_RenderHq();
    // One advance every 15 x channels half cycles, the first at once.
    int64_t period = 15 * c.channels;
    int64_t advances = (2 * cycles + period - 1) / period;
    int64_t expected = (advances * c.frequency) % (int64_t(32) << 17);
    EXPECT_EQ(Namco106Phase[7], expected) << c.channels << " " << c.frequency;
    EXPECT_EQ(Namco106HqPos, cycles);
    // The same in samples per second: frequency x clock / (15 x 65536 x channels).
    double perSecond = double(c.frequency) * (21477272.0 / 12) / (15.0 * 65536 * c.channels);
    double measured = double(advances * c.frequency) / 131072.0 / cycles * (21477272.0 / 12);
    EXPECT_NEAR(measured, perSecond, perSecond * 0.01);
  }
}

TEST_F(N163Sound, LowQualityStepMatchesTheExactFormula) {
  for (int rate : {44100, 48000, 96000}) {
    for (int channels : {1, 3, 8}) {
      for (int32_t f : {1, 0x100, 0x1234, 0x2ABCD, 0x3FFFF}) {
        // (rate << 15) / (f x 21477272 / (channels x 4194304 x 45)), exactly, in 64 bits.
        uint64_t num = (uint64_t(rate) << 15) * uint64_t(channels) * 4194304u * 45u;
        uint64_t exact = num / (uint64_t(f) * 21477272u);
        int32_t want = exact >= 0x40000000u ? 0x40000000 : int32_t(exact);
        EXPECT_EQ(Namco106Sound_LqStep(f, rate, channels), want) << rate << " " << channels << " " << f;
      }
    }
  }
}

TEST_F(N163Sound, ChannelCountRuleAndSilentChannels) {
  // Each active channel at full scale and volume 15 adds 2 x ((15 x 15 x 576716) >> 16) per cycle.
  const int64_t perChannel = 2 * ((15 * 15 * 576716) >> 16);
  const int32_t cycles = 1000;
  struct Case {
    int channels;
    uint8_t reg4High;
    int64_t expected;
  } cases[] = {{1, 0xE0, perChannel * cycles}, {8, 0xE0, 8 * perChannel * cycles},
               {3, 0xE0, 3 * perChannel * cycles}, {8, 0x00, 0}};
  for (const Case& c : cases) {
    Start(44100, 1);
    FullScaleWave();
    for (int k = 0; k < 8; k++) SetChannel(k, 0x100, c.reg4High, 0x0F);
    SetChannelCount(c.channels, 0x0F);
    std::memset(HqWaveBuffer, 0, sizeof HqWaveBuffer);
    Namco106HqPos = 0;
    CpuTimestamp = cycles;
    Namco106Sound_RenderHq();
    EXPECT_EQ(HqSum(cycles + 10), c.expected) << c.channels << " " << int(c.reg4High);
  }
}

TEST_F(N163Sound, ChannelWritesRenderFirstAndInstallTheFrameSlots) {
  Start(44100, 0);
  EXPECT_EQ(ExpansionSound.soundSettingsChanged, Namco106Sound_RateChanged);
  Write(0xF800, 0x10);  // a wave byte: no render, no slots
  Write(0x4800, 0xFF);
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, nullptr);
  FullScaleWave();
  SetChannel(7, 0x8000, 0xE0, 0x0F);
  SetChannelCount(1, 0x0F);
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, Namco106Sound_EndFrameLq);
  EXPECT_EQ(ExpansionSound.endFrameHighQuality, Namco106Sound_RenderHq);
  EXPECT_EQ(ExpansionSound.rebaseHighQuality, Namco106Sound_Rebase);
  Namco106LqPos = 0;
  CpuTimestamp = 29780;  // about one frame
  Write(0xF800, 0x47);  // a volume write renders the frame so far with the old volume
  Write(0x4800, 0x00);
  int32_t end = LqSoundPosition() >> 4;
  ASSERT_GT(end, 100);
  EXPECT_EQ(Namco106LqPos, end);
  // Sixteen contributions per output sample, as the audio unit's own low-quality renderers.
  for (int32_t i = 0; i < end; i++) ASSERT_EQ(LqWaveBuffer[i], 16 * ((15 * 15 * 576716) >> 19)) << i;
  Namco106Sound_EndFrameLq(3);
  EXPECT_EQ(Namco106LqPos, 0);
}

TEST_F(N163Sound, StateRoundTripAndUniqueTags) {
  Start(44100, 1);
  mmc_test::ExpectUniqueTags("iNES 19");
  Write(0xE000, 4);
  Write(0xB800, 0x33);
  Write(0xC000, 0xE0);
  Write(0xF800, 0x80 | 0x78);
  Write(0x4800, 0x34);  // channel 7 frequency low byte
  Write(0xF800, 0x85);
  Write(0x5000, 0x00);
  Write(0x5800, 0xC0);
  Namco106Wram[100] = 0x77;
  ASSERT_TRUE(board_test::SaveAndLoadAfterPowerUp());
  EXPECT_EQ(mmc_test::PrgAt(0x8000), 4);
  EXPECT_EQ(mmc_test::ChrAt(7), 0x33);
  EXPECT_EQ(Namco106SoundRam[0x78], 0x34);
  EXPECT_EQ(Namco106Freq[7] & 0xFF, 0x34);
  EXPECT_EQ(Namco106SoundAddr, 0x85);
  EXPECT_EQ(Namco106IrqCounter, 0x4000);
  EXPECT_EQ(Namco106IrqEnable, 0x80);
  EXPECT_EQ(Namco106Wram[100], 0x77);
  CloseGame();
  mmc_test::LoadNumbered(210, 8, 16, 0, 0, "n163t.nes");
  mmc_test::ExpectUniqueTags("iNES 210");
}

TEST_F(N163Sound, CraftedStateIsCutBeforeUse) {
  for (int quality : {0, 1}) {
    Start(44100, quality);
    board_test::FillStateTable(ExStateTable, 0xFF);
    ASSERT_TRUE(board_test::SaveAndLoadAfterPowerUp());
    EXPECT_LE(Namco106IrqCounter, 0x7FFF);
    EXPECT_EQ(Namco106IrqEnable, 0x80);
    for (uint8_t r : Namco106PrgRegs) EXPECT_LE(r, 0x3F);
    for (int k = 0; k < 8; k++) {
      EXPECT_GE(Namco106Length[k], 4);
      EXPECT_LE(Namco106Length[k], 32);
    }
    // Every path that indexes with restored values: reads, the port, the IRQ, the renderers.
    for (uint32_t a = 0x4800; a <= 0xFFFF; a += 0x100) (void)Read(uint16_t(a));
    for (int i = 0; i < 300; i++) (void)Read(0x4800);
    Write(0x4800, 0xFF);  // a channel register: renders with the restored registers
    CpuCycleHook(100);
    SoundCycleOffset = 0;
    CpuTimestamp = 29780;
    Namco106Sound_CatchUp();
    Namco106Sound_EndFrameLq(0);
    Namco106HqPos = -5;
    Namco106Sound_RenderHq();
    Namco106HqPos = kHqWaveBufferSize + 100;
    Namco106Sound_RenderHq();
    Namco106LqPos = kLqWaveBufferSize + 100;
    Namco106Sound_EndFrameLq(0);
    rom_harness::RunFrames(2);
  }
}

}  // namespace
