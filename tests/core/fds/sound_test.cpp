// The disk system's sound unit through its registers and the expansion-sound slots: the
// phase over the eight-step serial multiplication, the output level for a table of wave,
// gain and master volume settings, the modulator's multiplier for each table entry, the
// envelopes, the wave RAM's write enable and mute, and the low-quality path.
#include "core/apu/sound.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/loaders/fds.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"
#include "support/rom_harness.h"

namespace {

class FdsSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(1); }
  void TearDown() override {
    ExpansionSound = ExpansionSoundHooks{};
    CpuTimestamp = 0;
    SoundCycleOffset = 0;
    SetSoundRate(0);
  }
  void Start(int quality) {
    ASSERT_TRUE(rom_harness::EnsureCore());
    CloseGame();
    ExpansionSound = ExpansionSoundHooks{};
    SetSoundRate(44100);
    SetSoundQuality(quality);
    CpuTimestamp = 0;
    SoundCycleOffset = 0;
    std::memset(HqWaveBuffer, 0, sizeof HqWaveBuffer);
    std::memset(LqWaveBuffer, 0, sizeof LqWaveBuffer);
    FdsSoundPower();
  }
  static void Write(uint32_t a, uint8_t v) { WriteHandlers[a](a, v); }
  static uint8_t Read(uint32_t a) { return ReadHandlers[a](a); }
  // High quality: n more CPU cycles, rendered.
  static void Run(int cycles) {
    CpuTimestamp += uint32_t(cycles);
    ExpansionSound.endFrameHighQuality();
  }
  static void SetWave(uint8_t first) {
    Write(0x4089, 0x80);
    Write(0x4040, first);
    for (uint32_t a = 0x4041; a < 0x4080; a++) Write(a, uint8_t(a & 0x3F));
  }
  // Frequency f, modulation off, full volume without the envelope.
  static void Tone(uint32_t f) {
    Write(0x4087, 0x80);
    Write(0x4080, 0xA0);
    Write(0x4082, uint8_t(f));
    Write(0x4083, uint8_t(f >> 8));
  }
};

TEST_F(FdsSoundTest, PowerFillsTheFourSlotsTheUnitUses) {
  EXPECT_NE(ExpansionSound.endFrameLowQuality, nullptr);
  EXPECT_EQ(ExpansionSound.mixIntoOutput, nullptr);
  EXPECT_NE(ExpansionSound.endFrameHighQuality, nullptr);
  EXPECT_NE(ExpansionSound.rebaseHighQuality, nullptr);
  EXPECT_NE(ExpansionSound.soundSettingsChanged, nullptr);
  EXPECT_EQ(ExpansionSound.releaseSoundChip, nullptr);
}

TEST_F(FdsSoundTest, UnmodulatedPhaseGains128TimesTheFrequencyEveryEightClocks) {
  for (uint32_t f : {1u, 0x100u, 0x7FFu, 0xFFFu}) {
    SCOPED_TRACE(f);
    Start(1);
    Tone(f);
    Run(14);  // seven clocks (one per two CPU cycles): the top bit of 128 not reached yet
    EXPECT_EQ(FdsSound.phase, 0u);
    Run(2);
    EXPECT_EQ(FdsSound.phase, 128 * f);
    Run(16 * 99);
    EXPECT_EQ(FdsSound.phase, (100 * 128 * f) & 0x1FFFFFF);
  }
}

TEST_F(FdsSoundTest, OutputLevelForWaveGainAndMasterVolume) {
  struct Case {
    uint8_t sample;
    uint8_t gain;
    uint8_t master;
    int32_t perCycle;  // r + r/2
  };
  const Case cases[] = {
      {63, 32, 0, 6048},  // 63 x 32 x 4 / 2
      {63, 63, 0, 6048},  // a gain above 32 sounds as 32
      {10, 16, 3, 192},   // master volume 3 divides by 5
      {20, 8, 2, 240},    // 20 x 8 x 4 / 4 = 160
      {1, 1, 1, 1},      {40, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.sample) * 1000 + c.gain);
    Start(1);
    SetWave(c.sample);
    Write(0x4089, c.master);
    Write(0x4087, 0x80);
    Write(0x4080, uint8_t(0x80 | c.gain));  // frequency 0: the phase stays on entry 0
    Run(20);
    for (int i = 0; i < 20; i++) ASSERT_EQ(HqWaveBuffer[i], c.perCycle) << i;
    EXPECT_EQ(HqWaveBuffer[20], 0);
    EXPECT_EQ(FdsSoundOutput() * 3 / 2, c.perCycle);
  }
}

TEST_F(FdsSoundTest, ModulatorMultipliesTheFrequencyByTheTableEntry) {
  struct Case {
    uint8_t entry;
    uint8_t gain;
    uint32_t multiplier;
  };
  const Case cases[] = {
      {0, 63, 128}, {4, 63, 128},  // no change
      {1, 10, 148}, {2, 10, 168},  // +2 x gain x 1, x 2
      {3, 63, 255},                // +378 held at +127
      {5, 10, 68},  {6, 20, 48},   // -(gain x 3), -(gain x 2), doubled
      {7, 63, 2},   {5, 63, 0},    // -126; -378 held at -128
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.entry) * 100 + c.gain);
    Start(1);
    Write(0x4087, 0x00);  // modulation on, frequency 0: the table index stays at 0
    Write(0x4088, c.entry);
    Write(0x4084, uint8_t(0x80 | c.gain));
    Write(0x4080, 0xA0);
    Write(0x4082, 0x10);
    Run(16);
    EXPECT_EQ(FdsSound.phase, 0x10 * c.multiplier);
    EXPECT_EQ(Read(0x4092) & 0x3F, c.gain);
  }
}

TEST_F(FdsSoundTest, ModulationTableIsWrittenInOrderAndReadByTheAccumulator) {
  Write(0x4087, 0x00);
  for (uint8_t e : {0, 1, 2, 3}) Write(0x4088, e);
  EXPECT_EQ(FdsSound.modTable[0], 0);
  EXPECT_EQ(FdsSound.modTable[3], 3);
  EXPECT_EQ(FdsSound.regs[5], 4);
  Write(0x4087, 0x00);
  EXPECT_EQ(FdsSound.regs[5], 0);
  // 0x800 per eight clocks: one table entry further each time.
  Write(0x4086, 0x00);
  Write(0x4087, 0x08);
  Run(16);
  EXPECT_EQ(FdsSound.modAccumulator, 0x800u);
}

TEST_F(FdsSoundTest, EnvelopesStepOnTheirClock) {
  struct Case {
    const char* name;
    uint8_t start;  // 0x4080 written first (direct gain)
    uint8_t envelope;
    uint8_t halt;   // 0x4083
    uint8_t speed;  // 0x408A
    int clocks;
    uint8_t gain;
  };
  const Case cases[] = {
      // Speed 1: envelope clocks at sound clocks 1, 3, 6, 9, ... (every three after the first).
      {"up, speed 0", 0x80, 0x40, 0x00, 1, 60, 21},
      {"down, speed 0", 0xA0, 0x00, 0x00, 1, 60, 11},
      {"up, envelope speed 2", 0x80, 0x42, 0x00, 1, 60, 7},
      {"halted by 0x4083 bit 6", 0x80, 0x40, 0x40, 1, 60, 0},
      {"direct gain", 0x80, 0x85, 0x00, 1, 60, 5},
      {"every clock, held at 63", 0x80, 0x40, 0x00, 0, 70, 63},
      {"down, held at 0", 0x82, 0x00, 0x00, 0, 70, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(1);
    Write(0x408A, c.speed);
    Write(0x4083, c.halt);
    Write(0x4080, c.start);
    Write(0x4080, c.envelope);
    Run(2 * c.clocks);
    EXPECT_EQ(FdsSound.gain[0], c.gain);
    EXPECT_EQ(Read(0x4090) & 0x3F, c.gain);
  }
}

TEST_F(FdsSoundTest, WaveRamTakesWritesOnlyWhileEnabledAndThenIsSilent) {
  Write(0x4040, 0x2A);  // not enabled: ignored
  EXPECT_EQ(Read(0x4040) & 0x3F, 0);
  Write(0x4089, 0x80);
  Write(0x4040, 0xEA);  // six bits kept
  EXPECT_EQ(Read(0x4040) & 0x3F, 0x2A);
  Tone(0x100);
  Run(400);
  EXPECT_EQ(FdsSound.phase, 0u);  // neither the phase moves
  for (int i = 0; i < 400; i++) ASSERT_EQ(HqWaveBuffer[i], 0) << i;
  Write(0x4089, 0x00);
  Run(16);
  EXPECT_EQ(FdsSound.phase, 0x8000u);
  EXPECT_EQ(HqWaveBuffer[400], 0x2A * 32 * 4 / 2 * 3 / 2);
}

TEST_F(FdsSoundTest, LowQualityAddsSixteenStepsPerSampleAndKeepsTheCarry) {
  Start(0);
  SetWave(40);
  Write(0x4089, 0x00);
  Write(0x4087, 0x80);
  Write(0x4080, 0x94);  // 40 x 20 x 4 / 2 = 1600, 150 per 1/16 sample
  CpuTimestamp = 1000;
  int32_t pos = LqSoundPosition();
  ASSERT_GT(pos >> 4, 10);
  ExpansionSound.endFrameLowQuality(pos & 15);
  for (int32_t s = 0; s < (pos >> 4); s++) ASSERT_EQ(LqWaveBuffer[s], 16 * 150) << s;
  EXPECT_EQ(LqWaveBuffer[pos >> 4], (pos & 15) * 150);
  // The clock runs at half the CPU clock in low quality too.
  Start(0);
  Tone(0x100);
  CpuTimestamp = 16000;
  ExpansionSound.endFrameLowQuality(0);
  int32_t periods = int32_t(FdsSound.phase / (128 * 0x100));
  EXPECT_GE(periods, 999);
  EXPECT_LE(periods, 1000);
}

}  // namespace
