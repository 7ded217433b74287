// The custom display mode's check: which modes are refused with which message, and what
// it corrects (scales, bits, flags, the picture's rectangles).
#include "drivers/common/video/blit_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/machine/machine.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit.h"
#include "support/driver_double.h"

namespace {

class CustomMode : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    driver_double::Reset();
    SetScanlineRanges(8, 231, 0, 239);
    RefreshDrawnLines();
  }
  // Settings and scanline ranges are global, so they are put back for the tests that run later in
  // this program.
  void TearDown() override {
    ResetSettings();
    SetScanlineRanges(8, 231, 0, 239);
    RefreshDrawnLines();
  }
  void SetMode(int32_t width, int32_t height, int32_t bits, int32_t flags, int32_t xs, int32_t ys,
               int32_t special) {
    const int32_t words[6] = {width, height, bits, flags, xs, ys};
    for (int i = 0; i < 6; i++) CustomVideoMode[i] = words[i];
    CustomModeSpecial = special;
  }
};

TEST_F(CustomMode, DrawnLinesComeFromTheCore) {
  SetScanlineRanges(0, 239, 0, 239);
  RefreshDrawnLines();
  EXPECT_EQ(DrawnFirstLine, 0);
  EXPECT_EQ(DrawnLastLine, 239);
  // Both end lines are drawn, so the count is 239 - 0 + 1.
  EXPECT_EQ(DrawnLineCount, 240);
}

TEST_F(CustomMode, RefusedAndCorrectedModes) {
  struct Case {
    const char* name;
    int32_t lines;  // 224 (8-231) or 240 (0-239)
    int32_t clip;
    // Sizes are checked after scaling. 256 columns at scale 3 are 768, too wide for 640, so a
    // plain scale falls back to 1. A special cannot fall back: 256 * 2 = 512 does not fit 320, and
    // the mode is refused.
    int32_t mode[7];  // width, height, bits, flags, xscale, yscale, special
    int32_t ok;
    std::vector<std::string> boxes;
    // Refused modes may be changed too, as the scaler rows show with their scales raised to the
    // factor. Flag 1 appears for plain scales above 1 and for Scale2x at 2 by 3, but not when hq
    // draws at exactly its own factor.
    int32_t after[6];  // the six words afterwards
  } cases[] = {
      {"320x200 below 240 lines",
       240,
       0,
       {320, 200, 8, 0, 1, 1, 0},
       0,
       {"Vertical resolution must not be less than the total number of drawn scanlines."},
       {320, 200, 8, 0, 1, 1}},
      {"320x200 stretched", 240, 0, {320, 200, 8, 2, 1, 1, 0}, 1, {}, {320, 200, 8, 3, 1, 1}},
      {"hq2x at 8 bits runs at 32", 224, 0, {640, 480, 8, 0, 1, 1, 1}, 1, {}, {640, 480, 32, 0, 2, 2}},
      {"hq3x scaled beyond its factor", 224, 0, {1024, 768, 8, 0, 3, 3, 3}, 1, {}, {1024, 768, 32, 0, 3, 3}},
      {"Scale2x stays at 8 bits", 224, 0, {1024, 768, 8, 0, 2, 3, 2}, 1, {}, {1024, 768, 8, 1, 2, 3}},
      {"plain scales are drawn scaled", 224, 1, {640, 480, 16, 0, 2, 2, 0}, 1, {}, {640, 480, 16, 1, 2, 2}},
      {"too wide reverts",
       224,
       0,
       {640, 480, 8, 0, 3, 2, 0},
       1,
       {"Scaled width is out of range.  Reverting to no horizontal scaling."},
       {640, 480, 8, 1, 1, 2}},
      {"too tall reverts",
       224,
       0,
       {640, 480, 8, 0, 2, 3, 0},
       1,
       {"Scaled height is out of range.  Reverting to no vertical scaling."},
       {640, 480, 8, 1, 2, 1}},
      {"too wide with a scaler",
       224,
       0,
       {320, 480, 8, 0, 1, 1, 2},
       0,
       {"Scaled width is out of range."},
       {320, 480, 8, 0, 2, 2}},
      {"too tall with a scaler",
       224,
       0,
       {800, 400, 8, 0, 1, 1, 4},
       0,
       {"Scaled height is out of range."},
       {800, 400, 8, 0, 3, 3}},
      {"narrower than the picture",
       224,
       0,
       {250, 240, 8, 0, 1, 1, 0},
       0,
       {"Horizontal resolution is too low."},
       {250, 240, 8, 0, 1, 1}},
      {"240 columns fit with clipped sides",
       224,
       1,
       {240, 240, 8, 0, 1, 1, 0},
       1,
       {},
       {240, 240, 8, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the recorded boxes, so a row with an empty list also proves that no message was
    // shown.
    driver_double::Reset();
    if (c.lines == 240) {
      SetScanlineRanges(0, 239, 0, 239);
    } else {
      SetScanlineRanges(8, 231, 0, 239);
    }
    RefreshDrawnLines();
    // Touches only the clipping bit, and sets it either way because EmuOptions carries over from
    // the row before.
    EmuOptions = c.clip ? (EmuOptions | EOPT_CLIP_SIDES) : (EmuOptions & ~EOPT_CLIP_SIDES);
    SetMode(c.mode[0], c.mode[1], c.mode[2], c.mode[3], c.mode[4], c.mode[5], c.mode[6]);
    EXPECT_EQ(ValidateCustomMode(), c.ok);
    EXPECT_EQ(driver_double::ErrorBoxes, c.boxes);
    for (int i = 0; i < 6; i++) EXPECT_EQ(CustomVideoMode[i], c.after[i]) << "word " << i;
  }
}

TEST_F(CustomMode, RectanglesCentreTheScaledPicture) {
  EmuOptions |= EOPT_CLIP_SIDES;
  SetMode(640, 480, 16, 0, 2, 2, 0);
  ASSERT_EQ(ValidateCustomMode(), 1);
  const VideoModeEntry& m = VideoModes[kCustomMode];
  // Left, top, right, bottom, with right and bottom exclusive: clipping leaves columns 8 to 247,
  // and the last drawn line is 231.
  const int32_t source[4] = {8, 8, 248, 232};
  // The 240 by 224 picture doubles to 480 by 448. Half the spare room is (640 - 480) / 2 = 80 and
  // (480 - 448) / 2 = 16, and the far edges are 80 + 480 = 560 and 16 + 448 = 464.
  const int32_t destination[4] = {80, 16, 560, 464};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(m.source[i], source[i]) << i;
    EXPECT_EQ(m.destination[i], destination[i]) << i;
  }
}

TEST(VideoModeTable, NamesAndBuiltInValues) {
  EXPECT_STREQ(VideoModeNames[0], "Custom");
  EXPECT_STREQ(VideoModeNames[5], "640x480 \"4 per 1\"");
  EXPECT_STREQ(VideoModeNames[10], "800x600 Stretched");
  const VideoModeEntry& m7 = VideoModes[7];
  EXPECT_EQ(m7.width, 1024);
  EXPECT_EQ(m7.height, 768);
  EXPECT_EQ(m7.flags, VMODE_SCALED);
  // 256 * 4 fills the width of 1024 exactly, while 240 * 3 = 720 leaves room within 768.
  EXPECT_EQ(m7.xscale, 4);
  EXPECT_EQ(m7.yscale, 3);
  EXPECT_EQ(VideoModes[10].flags, VMODE_SCALED | VMODE_STRETCHED);
  // Starts at 1 because entry 0 is the custom mode, not a built-in one.
  for (int32_t i = 1; i < kVideoModeCount; i++) EXPECT_EQ(VideoModes[i].bits, 8) << i;
}

}  // namespace
