// DirectSound output under Wine on the ALSA null device: the ring opens in both modes, and
// what the writer puts into it is found there as little-endian 16-bit or unsigned 8-bit
// PCM. The null device's play cursor runs faster than real time, so nothing here measures
// pacing against the clock.
#ifdef _WIN32
#include "drivers/windows/sound/sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "drivers/common/pacing/pacing.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/pacing.h"
#include "support/driver_double.h"

namespace {

// Every lock the writer takes, so a test reads back exactly where each piece went (the
// fast play cursor can move the write position between pieces).
struct Piece {
  // Holds the offset and length as requested, before the device splits them at the ring's end, so
  // the same pair passed to ReadRing covers the same bytes.
  uint32_t offset, bytes;
};
std::vector<Piece> Pieces;
// Keeps the driver's own lock while RecordingLock sits in SoundRing.lock. It has to be set after
// InitSound and before RecordingLock or ReadRing runs, as both call through it.
int32_t (*DeviceLock)(uint32_t, uint32_t, uint8_t**, uint32_t*, uint8_t**, uint32_t*);
int32_t RecordingLock(uint32_t offset, uint32_t bytes, uint8_t** area1, uint32_t* size1, uint8_t** area2,
                      uint32_t* size2) {
  Pieces.push_back({offset, bytes});
  return DeviceLock(offset, bytes, area1, size1, area2, size2);
}

// Returns an empty vector when the lock fails, which then shows up as a mismatch in the caller's
// comparison.
std::vector<uint8_t> ReadRing(uint32_t offset, uint32_t bytes) {
  uint8_t* area1 = nullptr;
  uint8_t* area2 = nullptr;
  uint32_t size1 = 0;
  uint32_t size2 = 0;
  std::vector<uint8_t> out;
  if (!DeviceLock(offset, bytes, &area1, &size1, &area2, &size2)) return out;
  out.assign(area1, area1 + size1);
  // A second area is handed out when the range runs past the ring's end; appending it after the
  // first keeps the bytes in the order they were written.
  if (area2) out.insert(out.end(), area2, area2 + size2);
  SoundRing.unlock(area1, size1, area2, size2);
  return out;
}

class DirectSoundOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    driver_double::Reset();
    SoundEnabled = 1;
    SoundRate = 44100;
    SoundBufferTime = 50;
    EmulationSpeed = kNormalSpeed;
    RunFlags = 0;
    Pieces.clear();
  }
  // Runs after tests that have already called ShutdownSound too, so that function has to accept a
  // repeated call.
  void TearDown() override {
    ShutdownSound();
    ResetSettings();
    EmulationSpeed = kNormalSpeed;
  }
};

struct Mode {
  const char* name;
  int32_t options;
};
const Mode kModes[] = {{"write-primary", 0}, {"secondary", SOPT_SECONDARY_BUFFER}};

TEST_F(DirectSoundOutput, InitSoundSucceedsInBothModes) {
  for (const Mode& mode : kModes) {
    SoundOptions = mode.options;
    ASSERT_EQ(InitSound(), 1) << mode.name;
    // The streamed ErrorBoxes[0] is evaluated only if the expectation fails, which means the list
    // has an entry.
    EXPECT_TRUE(driver_double::ErrorBoxes.empty()) << mode.name << ": " << driver_double::ErrorBoxes[0];
    EXPECT_EQ(SoundOptions, mode.options) << mode.name << ": no fallback taken";
    EXPECT_EQ(SampleShift, 1);
    if (mode.options & SOPT_SECONDARY_BUFFER)
      EXPECT_EQ(SoundBufferBytes, 65536u);
    else
      EXPECT_GE(SoundBufferBytes, 8192u);
    EXPECT_EQ(SoundLatencyBytes, ComputeSoundLatencyBytes(44100, 50, 1, SoundBufferBytes));
    EXPECT_LT(SoundLatencyBytes, SoundBufferBytes / 2);
    EXPECT_EQ(CoreSettings.soundRate, 44100);
    // The first query starts playback from the ring's start.
    SoundWritePos = 123;
    SoundFreeBytes();
    EXPECT_LT(SoundWritePos, SoundBufferBytes);
    ShutdownSound();
    EXPECT_EQ(CoreSettings.soundRate, 0);
    EXPECT_EQ(SoundRing.lock, nullptr);
    // With the ring gone, a write has to report 0 bytes taken instead of calling the null lock.
    EXPECT_EQ(WriteSoundBytes(reinterpret_cast<const uint8_t*>("ab"), 2), 0);
  }
}

TEST_F(DirectSoundOutput, WrittenRampIsFoundInTheRing) {
  constexpr int32_t kCount = 1500;
  for (const Mode& mode : kModes) {
    for (int32_t eightBit : {0, 1}) {
      std::string name = std::string(mode.name) + (eightBit ? " 8-bit" : " 16-bit");
      SoundOptions = mode.options | (eightBit ? SOPT_FORCE_8BIT : 0);
      Pieces.clear();
      ASSERT_EQ(InitSound(), 1) << name;
      ASSERT_EQ(SampleShift, eightBit ? 0 : 1) << name;
      std::vector<int32_t> ramp(kCount);
      std::vector<uint8_t> expected;
      for (int32_t i = 0; i < kCount; i++) {
        if (eightBit) {
          // For i = 0 the sample is -32768 and the byte 0; for i = 255 it is 32512 and the byte
          // 255.
          ramp[i] = ((i & 0xFF) - 128) * 256;  // converts to the unsigned byte i & 0xFF
          expected.push_back(uint8_t(i));
        } else {
          // Runs from -15000 to 14980, so both signs occur and the values fit 16 bits. The first,
          // -15000, is 0xC568 and is expected as the bytes 0x68, 0xC5.
          ramp[i] = i * 20 - 15000;
          expected.push_back(uint8_t(ramp[i]));
          expected.push_back(uint8_t(uint32_t(ramp[i]) >> 8));
        }
      }
      // The recorder is in place only for the write. Reading back goes through DeviceLock, so
      // ReadRing adds nothing to Pieces while the loop below walks it.
      DeviceLock = SoundRing.lock;
      SoundRing.lock = RecordingLock;
      EXPECT_EQ(WriteSoundSamples(ramp.data(), kCount, 256, kCount), kCount) << name;
      SoundRing.lock = DeviceLock;
      std::vector<uint8_t> found;
      for (const Piece& piece : Pieces) {
        std::vector<uint8_t> bytes = ReadRing(piece.offset, piece.bytes);
        found.insert(found.end(), bytes.begin(), bytes.end());
      }
      EXPECT_EQ(found, expected) << name;
      ShutdownSound();
    }
  }
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
}

TEST_F(DirectSoundOutput, SilenceClearsTheRing) {
  SoundOptions = SOPT_SECONDARY_BUFFER | SOPT_FORCE_8BIT;
  ASSERT_EQ(InitSound(), 1);
  // By the 8-bit conversion used in the ramp test, 0x7F00 becomes 0xFF, well away from the 0x80
  // expected after silencing.
  std::vector<int32_t> loud(1000, 0x7F00);
  WriteSoundSamples(loud.data(), 1000, 256, 1000);
  SilenceSound();
  // ReadRing locks through DeviceLock, so it has to point at this ring's lock even though nothing
  // is recorded here.
  DeviceLock = SoundRing.lock;
  // 0x80 is the midpoint of unsigned 8-bit PCM, so silence is not a ring of zero bytes.
  EXPECT_EQ(ReadRing(0, SoundBufferBytes), std::vector<uint8_t>(SoundBufferBytes, 0x80));
}

TEST(PacingClockWindows, PerformanceCounterDrivesThePeriod) {
  InitClock();
  EXPECT_EQ(ClockIsHighResolution(), 1);
  ASSERT_GT(GetClockFrequency(), 0u);
  EmulationSpeed = kNormalSpeed;
  PalEmulation = 0;
  UpdateFramePeriod();
  // The divisor is 3938701, a frame rate in 1/65536 Hz, about 60.0998 Hz. A 10 MHz counter would
  // give 166389 ticks, or 16.64 ms a frame.
  EXPECT_EQ(FramePeriodTicks(), (GetClockFrequency() << 16) / (1008307711u >> 8));
  uint64_t before = ReadClock();
  Sleep(2);
  EXPECT_GT(ReadClock(), before);
}

}  // namespace
#endif  // _WIN32
