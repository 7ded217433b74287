// The frame hand-off: which frames are shown, when the throttle runs and what sound is
// written, in each of its four modes, through fakes of the sound ring, throttle and blit.
#include "drivers/common/video/frame_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/apu/sound.h"
#include "core/machine/driver.h"
#include "drivers/common/pacing/pacing.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/sound/sound_ring.h"

namespace {

struct Write {
  const int32_t* source;
  uint32_t sourceLength;
  int32_t step;
  int32_t count;
  int32_t hold;
};

struct Fake {
  std::vector<Write> writes;
  std::vector<int> shownFrames;  // frame numbers that reached the blit
  int throttleCalls = 0;
  int late = 0;
  uint32_t free = 0;
  int paused = 0;
  int bot = 0;
  int frameNumber = 0;
  int eventCalls = 0;
  int inputCalls = 0;
};
Fake F;

void InstallFakes() {
  F = Fake();
  FrameUpdate.soundFreeSamples = [] { return F.free; };
  FrameUpdate.writeSoundSamples = [](const int32_t* source, uint32_t length, int32_t step, int32_t count) {
    F.writes.push_back({source, length, step, count, HoldSoundLevel});
    return count;
  };
  FrameUpdate.throttleFrame = [] {
    F.throttleCalls += 1;
    return static_cast<int32_t>(F.late);
  };
  FrameUpdate.blitFrame = [](const uint8_t*) { F.shownFrames.push_back(F.frameNumber); };
  FrameUpdate.refreshMemWatch = nullptr;
  FrameUpdate.processWindowEvents = [] { F.eventCalls += 1; };
  FrameUpdate.updateInputs = [] { F.inputCalls += 1; };
  FrameUpdate.isPaused = [] { return static_cast<int32_t>(F.paused); };
  FrameUpdate.isBotInputEnabled = [] { return static_cast<int32_t>(F.bot); };
}

class FrameUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    InstallFakes();
    SkipCounter = 0;
    WindowInactive = 0;
    RunFlags = 0;
    HoldSoundLevel = 0;
    EmulationSpeed = kNormalSpeed;
  }
  void TearDown() override {
    FrameUpdate = FrameUpdateHooks();
    RunFlags = 0;
    HoldSoundLevel = 0;
  }
  // Runs frames frames with a picture and count samples each.
  void Run(int frames, int32_t count) {
    static const uint8_t picture[4] = {};
    for (int i = 1; i <= frames; i++) {
      F.frameNumber = i;
      UpdateFrame(picture, SoundBuffer, count);
    }
  }
};

struct Case {
  const char* name;
  int32_t speed;
  int32_t runFlags;
  int32_t sound;
  int32_t soundOptions;
  int32_t eoptions;
  int bot;
  int late;
  int32_t count;  // samples per frame
  int frames;
  int shown;
  int throttleCalls;
  int soundWrites;
};

const Case kCases[] = {
    // Sound-paced: the ring's wait paces, skipping follows the speed.
    {"sound 256 shows every frame", 256, 0, 1, 0, 0, 0, 0, 735, 30, 30, 0, 30},
    {"sound 512 shows one in three", 512, 0, 1, 0, 0, 0, 0, 735, 30, 10, 0, 30},
    {"sound 384 shows one in two", 384, 0, 1, 0, 0, 0, 0, 735, 30, 15, 0, 30},
    {"turbo skips up to 16", 256, RUN_TURBO, 1, 0, 0, 0, 0, 735, 34, 2, 0, 34},
    // External input: one frame in 65, no sound, no pacing.
    {"external input one in 65", 256, 0, 1, 0, 0, 1, 0, 735, 130, 2, 0, 0},
    // Timer-paced, sound off: throttle every frame; skip only when late.
    {"timer 256 on time", 256, 0, 0, 0, 0, 0, 0, 0, 30, 30, 30, 0},
    {"timer 512 on time shows all", 512, 0, 0, 0, 0, 0, 0, 0, 30, 30, 30, 0},
    {"timer 512 late skips", 512, 0, 0, 0, 0, 0, 1, 0, 30, 10, 30, 0},
    {"timer 256 late cannot skip", 256, 0, 0, 0, 0, 0, 1, 0, 30, 30, 30, 0},
    {"timer with RunFlags skips unthrottled", 512, RUN_NET_PENDING, 0, 0, 0, 0, 0, 0, 30, 10, 0, 0},
    {"no throttle at 256 sound off", 256, 0, 0, 0, EOPT_NO_THROTTLE, 0, 0, 0, 30, 30, 0, 0},
    {"no-throttle option only at 256", 384, 0, 0, 0, EOPT_NO_THROTTLE, 0, 0, 0, 30, 30, 30, 0},
    // Old update code with sound on and no samples (paused): throttle only when inactive or paused.
    {"old code active window no throttle", 256, 0, 1, SOPT_OLD_UPDATE, 0, 0, 0, 0, 30, 30, 0, 0},
};

TEST_F(FrameUpdateTest, ShownFramesThrottleAndSoundPerMode) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    InstallFakes();
    SkipCounter = 0;
    EmulationSpeed = c.speed;
    RunFlags = c.runFlags;
    SoundEnabled = c.sound;
    SoundOptions = c.soundOptions;
    EmuOptions = c.eoptions;
    F.bot = c.bot;
    F.late = c.late;
    F.free = 1000;
    Run(c.frames, c.count);
    EXPECT_EQ(static_cast<int>(F.shownFrames.size()), c.shown);
    EXPECT_EQ(F.throttleCalls, c.throttleCalls);
    EXPECT_EQ(static_cast<int>(F.writes.size()), c.soundWrites);
    EXPECT_EQ(F.eventCalls, c.frames);
    EXPECT_EQ(F.inputCalls, c.frames);
  }
}

TEST_F(FrameUpdateTest, SkippedFramesComeBeforeTheShownOne) {
  SoundEnabled = 1;
  EmulationSpeed = 512;
  F.free = 0;
  Run(9, 735);
  EXPECT_EQ(F.shownFrames, (std::vector<int>{3, 6, 9}));
  RunFlags = RUN_TURBO;
  F.shownFrames.clear();
  SkipCounter = 0;
  Run(17, 735);
  EXPECT_EQ(F.shownFrames, (std::vector<int>{17}));
  ASSERT_FALSE(F.writes.empty());
  EXPECT_EQ(F.writes.back().step, 4096);               // turbo resamples as 4096
  EXPECT_EQ(F.writes.back().count, 735 * 256 / 4096);  // the frame's samples at that speed
}

TEST_F(FrameUpdateTest, SoundPacedWritesTheLargerOfFreeAndTheFramesSamples) {
  SoundEnabled = 1;
  F.free = 3000;
  Run(1, 735);
  ASSERT_EQ(F.writes.size(), 1u);
  EXPECT_EQ(F.writes[0].count, 3000);
  EXPECT_EQ(F.writes[0].step, 256);
  // Reads stay inside the core's sample buffer whatever the length.
  EXPECT_EQ(F.writes[0].source, SoundBuffer);
  EXPECT_EQ(F.writes[0].sourceLength, static_cast<uint32_t>(kSoundBufferSize));
  F.free = 10;
  Run(1, 735);
  EXPECT_EQ(F.writes[1].count, 735);
}

TEST_F(FrameUpdateTest, TimerPacedSoundOnThrottlesOnlyWhenInactiveOrPaused) {
  SoundEnabled = 1;
  SoundOptions = SOPT_OLD_UPDATE;
  Run(3, 0);
  EXPECT_EQ(F.throttleCalls, 0);
  WindowInactive = 1;
  Run(3, 0);
  EXPECT_EQ(F.throttleCalls, 3);
  SoundOptions = SOPT_OLD_UPDATE | SOPT_SECONDARY_BUFFER;  // the secondary buffer keeps playing
  Run(3, 0);
  EXPECT_EQ(F.throttleCalls, 3);
  F.paused = 1;
  Run(3, 0);
  EXPECT_EQ(F.throttleCalls, 6);
}

TEST_F(FrameUpdateTest, OldCodeWritesWhatFitsThenFrameSizedChunks) {
  SoundEnabled = 1;
  SoundOptions = SOPT_OLD_UPDATE;
  EmulationSpeed = 128;  // half speed: twice the samples, step stays 256 in the old code
  F.free = 100;
  Run(1, 735);
  const int32_t out = 735 * 256 / 128;
  ASSERT_EQ(F.writes.size(), 3u);
  EXPECT_EQ(F.writes[0].count, 100);
  EXPECT_EQ(F.writes[0].step, 256);
  EXPECT_EQ(F.writes[1].source, SoundBuffer + 100);
  EXPECT_EQ(F.writes[1].count, 735);
  EXPECT_EQ(F.writes[2].source, SoundBuffer + 100);  // every chunk starts at the same place
  EXPECT_EQ(F.writes[2].count, out - 100 - 735);
  EXPECT_EQ(F.writes[2].hold, 0);  // the old code never holds the level
  EXPECT_EQ(F.shownFrames.size(), 1u);
  EXPECT_EQ(F.eventCalls, 2 + 1);  // after each chunk and once at the end
}

TEST_F(FrameUpdateTest, VerySlowSpeedHoldsTheLevelFromTheThirdChunk) {
  SoundEnabled = 1;
  EmulationSpeed = 32;  // below 64: timer-paced with samples in the new code
  F.free = 0;
  Run(1, 100);
  // 800 samples: nothing fits at first (free 0), then eight chunks of the frame's 100.
  ASSERT_EQ(F.writes.size(), 8u);
  EXPECT_EQ(F.writes[0].count, 100);
  EXPECT_EQ(F.writes[0].step, 32);
  EXPECT_EQ(F.writes[0].hold, 0);
  EXPECT_EQ(F.writes[2].hold, 0);
  EXPECT_EQ(F.writes[3].hold, 1);
  EXPECT_EQ(F.writes[7].hold, 1);
  EXPECT_EQ(HoldSoundLevel, 0);  // released after the frame
}

TEST_F(FrameUpdateTest, SlowSpeedWithRunFlagsDropsWhatDoesNotFit) {
  SoundEnabled = 1;
  EmulationSpeed = 32;
  RunFlags = RUN_NET_PENDING;
  F.free = 50;
  Run(1, 100);
  ASSERT_EQ(F.writes.size(), 2u);
  EXPECT_EQ(F.writes[0].count, 50);
  EXPECT_EQ(F.writes[1].count, 50);
  EXPECT_EQ(F.writes[1].source, SoundBuffer + 50);
}

TEST_F(FrameUpdateTest, SkippedRenderingCountsAsUnshown) {
  SoundEnabled = 0;
  for (int i = 0; i < 3; i++) UpdateFrame(nullptr, SoundBuffer, 0);
  EXPECT_TRUE(F.shownFrames.empty());
  EXPECT_EQ(SkipCounter, 0);  // timer-paced: no frame leaves the counter alone
  SoundEnabled = 1;
  for (int i = 0; i < 3; i++) UpdateFrame(nullptr, SoundBuffer, 735);
  EXPECT_EQ(SkipCounter, 3);
}

}  // namespace
