// The keyboard arrays stepped from synthetic key states, as the device read feeds them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drivers/common/input/input_logic.h"

namespace {

// Feeds one key, down or up, through UpdateKeyArrays a frame at a time and checks the three arrays
// that come out of it: frames held, press pulse and repeat state. The arrays are global and build
// on the previous frame, so every test starts from cleared ones and the order of its frames
// matters. The queries and auto-hold keys that read them are checked on the same steps.
constexpr uint32_t kKey = 30;  // A

class KeyArrays : public ::testing::Test {
 protected:
  void SetUp() override { ClearKeyArrays(); }
  void TearDown() override {
    ClearKeyArrays();
    AutoHoldKey = AutoHoldClearKey = 0;
  }
  void Frame(bool down, int32_t fast = 0) {
    uint8_t state[kKeyCodeCount] = {};
    if (down) state[kKey] = 0x80;
    UpdateKeyArrays(state, fast);
  }
};

TEST_F(KeyArrays, HeldKeyPulsesFourFramesAndRepeatsInGaps) {
  struct Case {
    int32_t fast;
    std::vector<int> zeros;
  };
  // A zero is a gap that makes a held key look released for one frame. The gaps come every six
  // frames, starting at frame 18, or at frame 66 in fast mode.
  const Case cases[] = {{0, {18, 24, 30, 36, 42, 48, 54, 60, 66, 72, 78, 84, 90, 96}},
                        {1, {66, 72, 78, 84, 90, 96}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fast);
    ClearKeyArrays();
    std::vector<int> pulses, zeros;
    for (int frame = 1; frame <= 100; frame++) {
      Frame(true, c.fast);
      EXPECT_EQ(KeyHeldFrames[kKey], frame);
      if (KeyPressPulse[kKey]) pulses.push_back(frame);
      if (!KeyRepeatState[kKey])
        zeros.push_back(frame);
      else
        EXPECT_EQ(KeyRepeatState[kKey], frame);
    }
    EXPECT_EQ(pulses, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(zeros, c.zeros);
    Frame(false, c.fast);
    EXPECT_EQ(KeyHeldFrames[kKey], 0);
    EXPECT_EQ(KeyPressPulse[kKey], 0);
    Frame(true, c.fast);  // a new press pulses again
    EXPECT_EQ(KeyPressPulse[kKey], 1);
  }
}

TEST_F(KeyArrays, CountCyclesFrom255To249AndNeverReadsZero) {
  std::vector<int> counts;
  for (int frame = 1; frame <= 262; frame++) {
    Frame(true);
    ASSERT_NE(KeyHeldFrames[kKey], 0);
    if (frame >= 254) counts.push_back(KeyHeldFrames[kKey]);
  }
  // After 255 the count goes back to 249 instead of wrapping to 0, since 0 would read as a
  // released key.
  EXPECT_EQ(counts, (std::vector<int>{254, 255, 249, 250, 251, 252, 253, 254, 255}));
}

TEST_F(KeyArrays, LostInputClearsOnlyTheRepeatCopy) {
  for (int i = 0; i < 3; i++) Frame(true);
  MarkKeyboardLost();
  EXPECT_EQ(KeyRepeatState[kKey], 0);
  EXPECT_EQ(KeyHeldFrames[kKey], 3);
  // The pulse carries the frame count, so it is 3 after three frames.
  EXPECT_EQ(KeyPressPulse[kKey], 3);
}

TEST_F(KeyArrays, FastModeNeedsSoundNewUpdateAndSpeed) {
  EXPECT_EQ(KeyRepeatFastMode(1, 0, 1, 256), 1);
  EXPECT_EQ(KeyRepeatFastMode(1, 0, 0, 64), 1);
  // Without the third argument set, a speed of 64 is the lowest that switches to fast mode.
  EXPECT_EQ(KeyRepeatFastMode(1, 0, 0, 63), 0);
  EXPECT_EQ(KeyRepeatFastMode(0, 0, 1, 4096), 0);
  EXPECT_EQ(KeyRepeatFastMode(1, SOPT_OLD_UPDATE, 1, 4096), 0);
}

TEST_F(KeyArrays, KeyJustPressedOncePerPress) {
  EXPECT_EQ(KeyJustPressed(kKey), 0);
  Frame(true);
  EXPECT_EQ(KeyJustPressed(kKey), 1);
  Frame(true);
  EXPECT_EQ(KeyJustPressed(kKey), 0);
  Frame(false);
  EXPECT_EQ(KeyJustPressed(kKey), 0);
  Frame(true);
  EXPECT_EQ(KeyJustPressed(kKey), 1);
  // 256 is one past the last key code and must give 0 rather than a read beyond the array.
  EXPECT_EQ(KeyJustPressed(256), 0);
}

// Held past the repeat threshold, the auto-hold key must not let go in the repeat gaps.
TEST_F(KeyArrays, AutoHoldKeyStaysDownWhileHeld) {
  AutoHoldKey = kKey;
  // Forty frames cover the repeat gaps at 18, 24, 30 and 36, where a test on KeyRepeatState would
  // see the key as released.
  for (int frame = 1; frame <= 40; frame++) {
    Frame(true);
    UpdateAutoHoldKeys();
    ASSERT_EQ(AutoHoldKeyDown, 1) << frame;
  }
  Frame(false);
  UpdateAutoHoldKeys();
  EXPECT_EQ(AutoHoldKeyDown, 0);
}

}  // namespace
