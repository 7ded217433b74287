// The sound ring writer against a fake ring: free space, conversion, resampling, the source
// bound, muting, silence and the volume steps.
#include "drivers/common/sound/sound_ring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "core/ppu/video.h"
#include "drivers/common/pacing/pacing.h"
#include "drivers/common/settings/settings.h"

namespace {

// A ring in memory whose play cursor moves only when the writer sleeps.
struct FakeRing {
  std::vector<uint8_t> bytes;
  uint32_t play = 0;
  // Each sleep frees 64 bytes, or 32 samples of 16 bits. At 0, a writer waiting for room would
  // never finish.
  uint32_t bytesPerSleep = 64;
  int sleeps = 0;
  // Lets a test prove that the ring was not touched at all.
  int locks = 0;
};
FakeRing Fake;

uint32_t FakePlayCursor() { return Fake.play; }
// Hands out the span in two parts when it crosses the end of the ring: with 65536 bytes, a lock of
// 1000 at offset 65000 gives 536 bytes there and 464 at the start. A span that fits has a null
// second area of size 0.
int32_t FakeLock(uint32_t offset, uint32_t bytes, uint8_t** area1, uint32_t* size1, uint8_t** area2,
                 uint32_t* size2) {
  uint32_t ring = uint32_t(Fake.bytes.size());
  EXPECT_LT(offset, ring);
  EXPECT_LE(bytes, ring);
  Fake.locks++;
  uint32_t first = bytes < ring - offset ? bytes : ring - offset;
  *area1 = Fake.bytes.data() + offset;
  *size1 = first;
  *area2 = bytes > first ? Fake.bytes.data() : nullptr;
  *size2 = bytes - first;
  return 1;
}
// Nothing to do, since the writer stores straight into the vector's memory.
void FakeUnlock(uint8_t*, uint32_t, uint8_t*, uint32_t) {}
void FakeSleep(uint32_t) {
  Fake.sleeps++;
  Fake.play = uint32_t((Fake.play + Fake.bytesPerSleep) % Fake.bytes.size());
}

class SoundRingTest : public ::testing::Test {
 protected:
  // ResetSettings runs first so that it cannot undo the values set after it. SampleShift 1 means
  // two bytes a sample, which makes the latency of 4410 bytes 2205 samples.
  void SetUp() override {
    ResetSettings();
    SoundEnabled = 1;
    SoundOptions = 0;
    SampleShift = 1;
    EmulationSpeed = kNormalSpeed;
    RunFlags = 0;
    PauseFlags = 0;
    SoundMuted = 0;
    HoldSoundLevel = 0;
    OpenRing(65536, 4410);
  }
  void TearDown() override {
    SoundRing = SoundRingDevice{};
    SoundBufferBytes = 0;
    SoundWritePos = 0;
    PauseFlags = 0;
    SoundMuted = 0;
    HoldSoundLevel = 0;
    ResetSettings();
  }
  static void OpenRing(uint32_t size, uint32_t latency) {
    Fake = FakeRing();
    // 0xEE differs from both silence bytes, 0x00 and 0x80, so untouched parts of the ring stand
    // out.
    Fake.bytes.assign(size, 0xEE);
    SoundRing = SoundRingDevice{nullptr, FakePlayCursor, FakeLock, FakeUnlock, FakeSleep};
    SoundBufferBytes = size;
    SoundLatencyBytes = latency;
    SoundWritePos = 0;
  }
  // Writes count samples at write position 0 with room for them, returns the ring's bytes.
  static std::vector<uint8_t> Written(const std::vector<int32_t>& source, int32_t step, int32_t count) {
    SoundWritePos = 0;
    Fake.play = 0;
    // Large enough for the longest write made through this helper, 3840 samples or 7680 bytes, so
    // the writer has no need to wait.
    SoundLatencyBytes = 30000;
    int32_t written = WriteSoundSamples(source.data(), uint32_t(source.size()), step, count);
    // The size follows the returned sample count, so callers can check how many samples were
    // accepted as well as their bytes.
    return std::vector<uint8_t>(Fake.bytes.begin(), Fake.bytes.begin() + (written << SampleShift));
  }
  // Each value equals its index, so the ring shows directly which source samples were picked.
  static std::vector<int32_t> Ramp(int n) {
    std::vector<int32_t> v(n);
    for (int i = 0; i < n; i++) v[i] = i;
    return v;
  }
  // The 16-bit values of the first n samples in the ring.
  static std::vector<int32_t> Values16(int n) {
    std::vector<int32_t> v(n);
    // Joined low byte first, then narrowed to int16_t to get the sign back: F9 FF becomes -7.
    for (int i = 0; i < n; i++) v[i] = int16_t(Fake.bytes[2 * i] | Fake.bytes[2 * i + 1] << 8);
    return v;
  }
};

// The target is the play cursor plus the latency, wrapped at the ring size, and the free space
// runs from the write position to it. From 63000 the target is 67410 - 65536 = 1874, which is 3410
// bytes past 64000. The call also changes state: a writer the cursor has passed is moved to the
// target with nothing free, while one ahead of the target stays put.
TEST_F(SoundRingTest, FreeBytesAgainstThePlayCursor) {
  struct Case {
    const char* name;
    uint32_t play, write;
    uint32_t free, writeAfter;
  } cases[] = {
      {"normal", 0, 1000, 3410, 1000},
      {"target wrapped past the end", 63000, 64000, 3410, 64000},
      {"writer overtaken jumps to the target", 10000, 1000, 0, 14410},
      {"overtaken across the end", 64000, 63000, 0, 2874},
      {"full", 0, 4410, 0, 4410},
      {"ahead of the target", 0, 5000, 0, 5000},
  };
  for (const Case& c : cases) {
    Fake.play = c.play;
    SoundWritePos = c.write;
    EXPECT_EQ(SoundFreeBytes(), c.free) << c.name;
    EXPECT_EQ(SoundWritePos, c.writeAfter) << c.name;
  }
  Fake.play = 0;
  SoundWritePos = 1000;
  // 3410 bytes at two bytes a sample.
  EXPECT_EQ(SoundFreeSamples(), 1705u);
  SoundEnabled = 0;
  EXPECT_EQ(SoundFreeSamples(), 0u);
}

TEST_F(SoundRingTest, LatencyIsKeptBelowHalfTheRing) {
  // 50 ms at 44100 Hz is 2205 samples, or 4410 bytes.
  SoundLatencyBytes = ComputeSoundLatencyBytes(44100, 50, 1, 65536);
  EXPECT_EQ(SoundLatencyBytes, 4410u);
  EXPECT_EQ(SoundLatencySamples(), 2205u);
  // A small primary ring with a long buffer time: the writer must not get half a ring ahead.
  EXPECT_EQ(ComputeSoundLatencyBytes(48000, 200, 1, 8192), 4094u);
  EXPECT_EQ(ComputeSoundLatencyBytes(48000, 200, 0, 8192), 4095u);
  // A rate of 0 still yields one whole sample, two bytes here.
  EXPECT_EQ(ComputeSoundLatencyBytes(0, 50, 1, 65536), 2u);
}

// 16-bit output keeps the low 16 bits, so 0x12345678 is stored as 78 56. 8-bit output takes the
// upper byte of those bits and flips its top bit: 0x1234 gives 0x12, then 0x92, and zero becomes
// 0x80.
TEST_F(SoundRingTest, ConvertsTo16BitLittleEndianAnd8BitUnsigned) {
  std::vector<int32_t> source = {0x1234, -2, 0x12345678, 0x7F00, -0x8000, 0x100, -1, 0};
  std::vector<uint8_t> bytes16 = Written(source, 256, 8);
  EXPECT_EQ(bytes16, (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x00, 0x7F, 0x00, 0x80, 0x00,
                                           0x01, 0xFF, 0xFF, 0x00, 0x00}));
  SampleShift = 0;
  std::vector<uint8_t> bytes8 = Written(source, 256, 8);
  EXPECT_EQ(bytes8, (std::vector<uint8_t>{0x92, 0x7F, 0xD6, 0xFF, 0x00, 0x81, 0x7F, 0x80}));
}

// The step is the distance moved in the source per written sample, in 256ths, and the new mode
// keeps it within 128 to 512. Pausing halves it before that limit is applied: 200 becomes 100 and
// is raised to 128, doubling every sample. Limiting first would leave 100 and give 0, 0, 0, 1, 1,
// 1.
TEST_F(SoundRingTest, StepResamplesAndIsClampedInTheNewMode) {
  struct Case {
    const char* name;
    int32_t step;
    int32_t paused;
    std::vector<int32_t> expected;
  } cases[] = {
      {"one to one", 256, 0, {0, 1, 2, 3, 4, 5}},
      {"512 skips every other sample", 512, 0, {0, 2, 4, 6, 8, 10}},
      {"128 writes each sample twice", 128, 0, {0, 0, 1, 1, 2, 2}},
      {"above 512 clamped", 2048, 0, {0, 2, 4, 6, 8, 10}},
      {"below 128 clamped", 16, 0, {0, 0, 1, 1, 2, 2}},
      {"paused halves the step", 256, 1, {0, 0, 1, 1, 2, 2}},
      {"paused halves before the clamp", 200, 1, {0, 0, 1, 1, 2, 2}},
      {"paused at double speed", 512, 1, {0, 1, 2, 3, 4, 5}},
  };
  std::vector<int32_t> ramp = Ramp(64);
  for (const Case& c : cases) {
    PauseFlags = c.paused ? PAUSE_PAUSED : 0;
    Written(ramp, c.step, 6);
    EXPECT_EQ(Values16(6), c.expected) << c.name;
  }
}

TEST_F(SoundRingTest, HoldSoundLevelRepeatsTheFirstSample) {
  HoldSoundLevel = 1;
  Written({-7, 5, 9, 11}, 256, 4);
  EXPECT_EQ(Values16(4), (std::vector<int32_t>{-7, -7, -7, -7}));
}

TEST_F(SoundRingTest, ReadsStopAtTheEndOfTheSource) {
  // The main loop's write lengths can exceed the samples left in the core's buffer; a heap
  // block of exactly four elements lets the sanitizer catch a read past it.
  std::vector<int32_t> source = {10, 20, 30, 40};
  Written(source, 256, 8);
  EXPECT_EQ(Values16(8), (std::vector<int32_t>{10, 20, 30, 40, 40, 40, 40, 40}));
  Written(source, 512, 4);
  // At step 512 the indexes are 0, 2, 4 and 6; the last two lie past the end and fall back to the
  // final sample.
  EXPECT_EQ(Values16(4), (std::vector<int32_t>{10, 30, 40, 40}));
  SoundWritePos = 0;
  // With no source at all the writer stores zeros and still reports the full count.
  EXPECT_EQ(WriteSoundSamples(source.data(), 0, 256, 2), 2);
  EXPECT_EQ(Values16(2), (std::vector<int32_t>{0, 0}));
}

// The new mode cuts 5000 samples to 3840, while the old one must deliver all 10000.
TEST_F(SoundRingTest, CountIsClampedInTheNewModeAndConvertedInPiecesInTheOld) {
  std::vector<int32_t> ramp = Ramp(10000);
  EXPECT_EQ(Written(ramp, 256, 5000).size(), 3840u * 2);
  EXPECT_EQ(SoundWritePos, 3840u * 2);

  // The old update code hands over more than the staging buffer holds: written in pieces,
  // waiting for the play cursor, nothing lost.
  SoundOptions = SOPT_OLD_UPDATE;
  SoundWritePos = 0;
  Fake.play = 0;
  SoundLatencyBytes = 4410;
  EXPECT_EQ(WriteSoundSamples(ramp.data(), uint32_t(ramp.size()), 256, 10000), 10000);
  EXPECT_EQ(SoundWritePos, 20000u);
  // 20000 bytes do not fit in a latency of 4410, so the writer has to sleep until the play cursor
  // has moved on.
  EXPECT_GT(Fake.sleeps, 0);
  // The data ends below the ring size, so it can be read from the start, and a lost or repeated
  // piece would break the ramp.
  EXPECT_EQ(Values16(10000), ramp);
}

TEST_F(SoundRingTest, RunningFastInTheNewModeDoesNotWait) {
  RunFlags = RUN_TURBO;
  // 2000 bytes against a latency of 100 would normally mean waiting; running fast, the writer goes
  // past the target instead.
  SoundLatencyBytes = 100;
  Fake.play = 0;
  SoundWritePos = 0;
  std::vector<int32_t> ramp = Ramp(1000);
  WriteSoundSamples(ramp.data(), 1000, 256, 1000);
  EXPECT_EQ(Fake.sleeps, 0);
  EXPECT_EQ(SoundWritePos, 2000u);
}

// The position must move on as usual while muted, or the writer would fall behind the play cursor.
TEST_F(SoundRingTest, MutedWritesStoreSilenceButAdvance) {
  SoundMuted = 1;
  Written({100, 200, 300}, 256, 3);
  EXPECT_EQ(Values16(3), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(SoundWritePos, 6u);
  SampleShift = 0;
  EXPECT_EQ(Written({0x7000, 0x7000}, 256, 2), (std::vector<uint8_t>{0x80, 0x80}));
  // Written starts again at position 0, so this is the second write alone: two samples of one
  // byte.
  EXPECT_EQ(SoundWritePos, 2u);
}

TEST_F(SoundRingTest, SoundOffWritesNothing) {
  SoundEnabled = 0;
  uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_EQ(WriteSoundBytes(data, 4), 0);
  EXPECT_EQ(SoundWritePos, 0u);
  EXPECT_EQ(Fake.locks, 0);
}

TEST_F(SoundRingTest, SilenceFillsTheWholeRingAndKeepsThePosition) {
  // An arbitrary position, to show that overwriting the whole ring does not move the writer.
  SoundWritePos = 1234;
  SilenceSound();
  EXPECT_EQ(SoundWritePos, 1234u);
  EXPECT_EQ(std::vector<uint8_t>(Fake.bytes.size(), 0x00), Fake.bytes);
  SampleShift = 0;
  SilenceSound();
  EXPECT_EQ(std::vector<uint8_t>(Fake.bytes.size(), 0x80), Fake.bytes);
}

TEST_F(SoundRingTest, MuteToggleSilencesAndReports) {
  ToggleSoundMute();
  EXPECT_EQ(SoundMuted, 1);
  EXPECT_STREQ(MessageText, "Sound mute on.");
  // The fill byte 0xEE is gone, so turning mute on cleared sound already in the ring.
  EXPECT_EQ(Fake.bytes[0], 0x00);
  ToggleSoundMute();
  EXPECT_EQ(SoundMuted, 0);
  EXPECT_STREQ(MessageText, "Sound mute off.");
}

// Command 1 adds 10, -1 takes 10 away and 0 returns to 100, within 0 to 150: 145 goes to 150 and 5
// to 0. Another command, such as 7, keeps the volume but still stores it in the settings, unmutes
// and shows the message.
TEST_F(SoundRingTest, VolumeStepsStayInRangeAndUnmute) {
  struct Case {
    int32_t start, command, expected;
  } cases[] = {{150, 1, 150}, {145, 1, 150}, {0, -1, 0}, {5, -1, 0},
               {40, 0, 100},  {100, 1, 110}, {70, 7, 70}};
  for (const Case& c : cases) {
    SoundVolume = c.start;
    SoundMuted = 1;
    ChangeVolume(c.command);
    EXPECT_EQ(SoundVolume, c.expected) << c.start << " " << c.command;
    EXPECT_EQ(CoreSettings.soundVolume, c.expected);
    EXPECT_EQ(SoundMuted, 0);
    EXPECT_EQ(std::string(MessageText), "Sound volume " + std::to_string(c.expected) + ".");
  }
}

}  // namespace
