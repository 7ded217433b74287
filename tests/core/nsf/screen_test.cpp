// The player screen: texts centred in their lines, the song line, the visualiser in its
// colour, and song selection from newly pressed buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/apu/sound.h"
#include "core/input/input.h"
#include "core/loaders/nsf.h"
#include "core/machine/machine.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

constexpr int W = 256;

struct Extent {
  int left = W, right = -1, pixels = 0;
};

Extent ColourExtent(const uint8_t* frame, int top, int rows, uint8_t colour) {
  Extent e;
  for (int y = top; y < top + rows; y++) {
    for (int x = 0; x < W; x++) {
      if (frame[y * W + x] != colour) continue;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.pixels++;
    }
  }
  return e;
}

void ExpectTextIn(const uint8_t* frame, int line, int left, int length) {
  Extent e = ColourExtent(frame, line, 8, 6);
  EXPECT_GT(e.pixels, 0) << "line " << line;
  EXPECT_GE(e.left, left) << "line " << line;
  EXPECT_LT(e.right, left + 8 * length) << "line " << line;
}

TEST(NsfScreen, DrawsTextsSongAndWaveIntoTheFrame) {
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("nsf_player.nes")), nullptr);
  rom_harness::RunFrames(3);
  const uint8_t* frame = rom_harness::LastFrame();
  ASSERT_NE(frame, nullptr);
  ExpectTextIn(frame, 10, 128 - 4 * 19, 19);  // "Zelvar fixture tune"
  ExpectTextIn(frame, 26, 128 - 4 * 8, 8);    // "Test kit"
  ExpectTextIn(frame, 42, 128 - 4 * 13, 13);  // "Public domain"
  ExpectTextIn(frame, 70, 108, 5);            // "Song:"
  ExpectTextIn(frame, 82, 128 - 4 * 5, 5);    // "<2/3>"
  // Silence: the wave is the flat line 142 across all columns.
  Extent wave = ColourExtent(frame, 0, 240, 3);
  EXPECT_EQ(wave.pixels, 256);
  EXPECT_EQ(ColourExtent(frame, 142, 1, 3).pixels, 256);
  for (int i = 0; i < W * 240; i++) ASSERT_TRUE(frame[i] == 0 || frame[i] == 3 || frame[i] == 6) << i;
}

class NsfScreenPads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("nsf_player.nes")), nullptr);
    std::memset(JoypadBytes, 0, sizeof JoypadBytes);
    Nsf.previousPads = 0;
  }
  void TearDown() override { std::memset(JoypadBytes, 0, sizeof JoypadBytes); }
  // One frame with these buttons held on pad p.
  void Frame(uint8_t buttons, int pad = 0) {
    std::memset(JoypadBytes, 0, sizeof JoypadBytes);
    JoypadBytes[pad] = buttons;
    DrawNsfScreen(frame.data());
  }
  std::vector<uint8_t> frame = std::vector<uint8_t>(W * 240, 0x55);
};

TEST_F(NsfScreenPads, NewlyPressedButtonsSelectSongs) {
  Nsf.songCount = 100;
  Nsf.currentSong = 95;
  struct Step {
    uint8_t buttons;
    int pad;
    int song;
  } steps[] = {
      {PAD_UP, 0, 100}, {PAD_UP, 0, 100},  {0, 0, 100},       {PAD_RIGHT, 3, 100},  // at the end
      {0, 0, 100},      {PAD_LEFT, 1, 99}, {PAD_LEFT, 1, 99},                       // held: once
      {0, 0, 99},       {PAD_DOWN, 2, 89}, {0, 0, 89},        {PAD_RIGHT, 0, 90},
  };
  for (const Step& s : steps) {
    Frame(s.buttons, s.pad);
    EXPECT_EQ(Nsf.currentSong, s.song) << int(s.buttons) << " on pad " << s.pad;
  }
  Nsf.currentSong = 4;
  Frame(PAD_DOWN);
  EXPECT_EQ(Nsf.currentSong, 1);
  Frame(0);
  Nsf.songRequest = 0;
  Frame(PAD_LEFT);  // at song 1 Left does nothing
  EXPECT_EQ(Nsf.songRequest, 0);
  Frame(PAD_LEFT | PAD_START);  // Start newly pressed, Left held
  EXPECT_EQ(Nsf.currentSong, 1);
  EXPECT_EQ(Nsf.songRequest, kNsfRestartSong);
}

TEST_F(NsfScreenPads, ButtonAChangesTheVisualiserOnlyWhenNothingElseApplies) {
  EXPECT_EQ(Nsf.visualiserMode, 0);
  Frame(PAD_A | PAD_RIGHT);  // Right is taken first
  EXPECT_EQ(Nsf.visualiserMode, 0);
  EXPECT_EQ(Nsf.currentSong, 3);
  for (int mode : {1, 2, 0}) {
    Frame(0);
    Frame(PAD_A);
    EXPECT_EQ(Nsf.visualiserMode, mode);
  }
}

// Every mode draws a figure from the samples; samples of any size (and a count beyond the
// buffer) write nothing outside the frame (the sanitizer build watches the writes): the wave
// and the circle stay in view, the turning figure may leave it.
TEST_F(NsfScreenPads, VisualiserModesStayInsideThePicture) {
  std::vector<int32_t> saved(SoundBuffer, SoundBuffer + kSoundBufferSize);
  int32_t savedCount = SoundSampleCount;
  struct Case {
    int32_t amplitude, count;
    int minimum;
  } cases[] = {{6000, 735, 100}, {0x7FFFFFFF, 735, 0}, {-0x7FFFFFFF, kSoundBufferSize + 99, 0}};
  for (const Case& c : cases) {
    for (int i = 0; i < kSoundBufferSize; i++) SoundBuffer[i] = (i / 7) & 1 ? c.amplitude : -c.amplitude / 2;
    SoundSampleCount = c.count;
    for (int mode = 0; mode < 3; mode++) {
      Nsf.visualiserMode = mode;
      Frame(0);
      int wanted = mode < 2 && c.minimum == 0 ? 1 : c.minimum;
      EXPECT_GE(ColourExtent(frame.data(), 0, 240, 3).pixels, wanted) << mode << " " << c.amplitude;
    }
  }
  std::copy(saved.begin(), saved.end(), SoundBuffer);
  SoundSampleCount = savedCount;
}

TEST_F(NsfScreenPads, DisabledScreenLeavesTheFrameAndPadsAlone) {
  NsfSetScreenEnabled(0);
  Frame(PAD_RIGHT);
  EXPECT_EQ(Nsf.currentSong, 2);
  EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint8_t b) { return b == 0x55; }));
  NsfSetScreenEnabled(1);
}

}  // namespace
