// One frame per call: skipped frames, pause, frame advance, external input, timestamps.
#include <cstring>

#include "core/apu/sound.h"
#include "core/ppu/video.h"
#include "cpu/cpu.h"
#include "machine_fixture.h"

namespace {

int Frames = 0;
constexpr int32_t kFullCount = 735;  // one NTSC frame at 44100 Hz

// Stands in for the picture unit: draws a frame-numbered picture and hands it on.
int FakePpuFrame(int skip) {
  Frames++;
  CpuTimestamp = 29781;
  if (skip) return PutSkippedFrame();
  std::memset(XBuf, Frames & 0x3F, kFramePixels);
  return PutFrame();
}

int32_t FakeFlush() { return kFullCount; }

class FrameTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    Frames = 0;
    RunPpuFrameStep = FakePpuFrame;
    FlushSoundStep = FakeFlush;
    CpuTimestampBase = 0;
    CpuTimestamp = 0;
  }
  void Emulate(int32_t skip = 0) { EmulateOneFrame(&frame_, &sound_, &count_, skip); }
  uint8_t* frame_ = nullptr;
  int32_t* sound_ = nullptr;
  int32_t count_ = -1;
};

TEST_F(FrameTest, DrawnFrameGivesPictureAndSound) {
  Emulate();
  EXPECT_EQ(frame_, XBuf);
  EXPECT_EQ(sound_, SoundBuffer);
  EXPECT_EQ(count_, kFullCount);
  EXPECT_EQ(CpuTimestampBase, 29781u);
  EXPECT_EQ(CpuTimestamp, 0u);
}

TEST_F(FrameTest, SkippedFrameGivesNoPictureButFullSound) {
  Emulate(1);
  EXPECT_EQ(frame_, nullptr);
  EXPECT_EQ(sound_, SoundBuffer);
  EXPECT_EQ(count_, kFullCount);
  EXPECT_EQ(Frames, 1);
}

TEST_F(FrameTest, PausedShowsTheBackBufferAndNoTimePasses) {
  Emulate();
  SettleBackBuffer();                     // as every overlay does before it draws
  std::memset(XBuf, 0x99, kFramePixels);  // overlays drawn over the last frame
  TogglePause();
  Emulate();
  EXPECT_EQ(Frames, 1);
  EXPECT_EQ(count_, 0);
  EXPECT_EQ(frame_, XBuf);
  EXPECT_EQ(std::memcmp(XBuf, FrameBackBuffer, kFramePixels), 0);
  EXPECT_EQ(XBuf[0], 1);
  EXPECT_EQ(CpuTimestampBase, 29781u);
}

TEST_F(FrameTest, ExternalInputModeHoldsLikePause) {
  SetBotInputEnabled(1);
  Emulate();
  EXPECT_EQ(Frames, 0);
  EXPECT_EQ(count_, 0);
}

TEST_F(FrameTest, FrameAdvanceRunsOneFrameAndStaysPaused) {
  TogglePause();
  Emulate();
  EXPECT_EQ(Frames, 0);
  FrameAdvance();
  Emulate();
  EXPECT_EQ(Frames, 1);
  EXPECT_EQ(count_, kFullCount);
  EXPECT_EQ(PauseFlags, PAUSE_PAUSED);
  EXPECT_TRUE(IsPaused());
  Emulate();
  EXPECT_EQ(Frames, 1);
  // The advanced frame is what the paused machine shows.
  EXPECT_EQ(XBuf[0], 1);
}

TEST_F(FrameTest, MutedFrameAdvanceReportsNoSamples) {
  MuteFrameAdvance = 1;
  FrameAdvance();
  Emulate();
  EXPECT_EQ(Frames, 1);
  EXPECT_EQ(count_, 0);
  TogglePause();
  Emulate();
  EXPECT_EQ(count_, kFullCount);  // only advance frames are muted
}

TEST_F(FrameTest, TogglePauseCancelsAPendingAdvance) {
  FrameAdvance();
  TogglePause();
  EXPECT_EQ(PauseFlags, 0);
  FrameAdvance();
  TogglePause();
  TogglePause();
  EXPECT_EQ(PauseFlags, PAUSE_PAUSED);
  Emulate();
  EXPECT_EQ(Frames, 0);
}

}  // namespace
