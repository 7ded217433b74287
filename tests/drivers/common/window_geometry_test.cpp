// Window size arithmetic: scale factors kept sane after a resize, the client size and the
// mouse position in frame pixels.
#include "drivers/common/video/window_geometry.h"

#include <gtest/gtest.h>

#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit.h"

namespace {

// The settings are globals, so they are reset before each test and again after it, keeping changed
// factors and options out of the tests that follow.
class WindowGeometry : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings(); }
  void TearDown() override { ResetSettings(); }
};

// x and y are the factors going in, aw and ah the aspect factors. heightDriven 1 makes the height
// the leading factor, so the incoming width is ignored: x 7 with y 1.6 ends as 2 by 1.6.
struct ScaleCase {
  const char* name;
  int32_t eoptions;
  int32_t special;
  int32_t heightDriven;
  double x, y, aw, ah;
  double wantX, wantY;
};

// With aspect forced, height = width * 0.8 * aw / ah, so 2 with aspect 2:1 gives 3.2. A
// magnifier's minimum comes after that: width 1 gives height 0.8, hq2x raises it to 2, and the
// width follows as 2 / 0.8 = 2.5. The bound of 100 comes last and may break the ratio: 150 by 120
// ends as 100 by 100.
const ScaleCase kScaleCases[] = {
    {"plain factors kept", 0, 0, 0, 1.5, 2.25, 1, 1, 1.5, 2.25},
    {"aspect: width 2 gives height 1.6", EOPT_FORCE_ASPECT, 0, 0, 2, 1, 1, 1, 2, 1.6},
    {"aspect: height 1.6 gives width 2", EOPT_FORCE_ASPECT, 0, 1, 7, 1.6, 1, 1, 2, 1.6},
    {"aspect factors applied", EOPT_FORCE_ASPECT, 0, 0, 2, 1, 2, 1, 2, 3.2},
    {"aspect ratio beyond 100 evened", EOPT_FORCE_ASPECT, 0, 0, 1, 1, 500, 1, 1, 0.8},
    {"aspect factor below 0.01 raised", EOPT_FORCE_ASPECT, 0, 0, 1, 1, 0, 0.01, 1, 0.8},
    {"integral: 1.5 up to 2, 1.4 down to 1", EOPT_FORCE_INTEGRAL_SCALE, 0, 0, 1.5, 1.4, 1, 1, 2, 1},
    {"integral: at least 1", EOPT_FORCE_INTEGRAL_SCALE, 0, 0, 0.3, 0.1, 1, 1, 1, 1},
    {"integral: 2.75 up to 3", EOPT_FORCE_INTEGRAL_SCALE, 0, 0, 2.75, 2.2, 1, 1, 3, 2},
    {"hq2x needs 2", 0, SPECIAL_HQ2X, 0, 1, 1.5, 1, 1, 2, 2},
    {"scale3x needs 3", 0, SPECIAL_SCALE3X, 0, 4, 1, 1, 1, 4, 3},
    {"hq2x with aspect grows the other factor", EOPT_FORCE_ASPECT, SPECIAL_HQ2X, 0, 1, 1, 1, 1, 2.5, 2},
    {"lower bound 0.1", 0, 0, 0, 0.01, -3, 1, 1, 0.1, 0.1},
    {"upper bound 100", 0, 0, 0, 250, 100.5, 1, 1, 100, 100},
    {"aspect result bounded", EOPT_FORCE_ASPECT, 0, 0, 150, 1, 1, 1, 100, 100},
};

TEST_F(WindowGeometry, NormalizeWindowScaleTable) {
  for (const ScaleCase& c : kScaleCases) {
    SCOPED_TRACE(c.name);
    EmuOptions = c.eoptions;
    WindowedSpecial = c.special;
    // The call below overwrites both factors and the fixture resets only once per test, so each
    // row sets everything it depends on.
    WindowScaleX = c.x;
    WindowScaleY = c.y;
    AspectWidth = c.aw;
    AspectHeight = c.ah;
    NormalizeWindowScale(c.heightDriven);
    EXPECT_NEAR(WindowScaleX, c.wantX, 1e-9);
    EXPECT_NEAR(WindowScaleY, c.wantY, 1e-9);
  }
}

// Comparisons with NaN are false, so a bound written as a plain "less than" test would let it
// through.
TEST_F(WindowGeometry, NanFactorsEndInRange) {
  EmuOptions = 0;
  WindowScaleX = __builtin_nan("");
  WindowScaleY = __builtin_nan("");
  NormalizeWindowScale(0);
  EXPECT_EQ(WindowScaleX, 0.1);
  EXPECT_EQ(WindowScaleY, 0.1);
}

TEST_F(WindowGeometry, ClientSizeFromFactorsAndDrawnLines) {
  int32_t w = 0, h = 0;
  EmuOptions = EOPT_FORCE_ASPECT;
  WindowScaleX = 2;
  NormalizeWindowScale(0);
  // 256 * 2 = 512 and 240 * 1.6 = 384, the height factor coming from the normalisation above.
  ComputeClientSize(240, &w, &h);
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 384);
  EmuOptions = EOPT_CLIP_SIDES;
  WindowScaleX = 1.5;
  WindowScaleY = 1.01;
  ComputeClientSize(224, &w, &h);
  // Clipping takes 8 pixels off each side: 240 * 1.5 = 360.
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 226);  // 226.24 truncated
}

struct MouseCase {
  const char* name;
  int32_t eoptions;
  int32_t fullScreen;
  double sx, sy;
  MouseFrameInput in;
  int32_t want[3];
};

// Window positions are divided by the factors, truncated, then moved down by the first line: 99 /
// 2 gives 49, plus 8 is 57. Maximised, the client size sets the scale: 300 * 224 / 600 = 112, plus
// 8 is 120.
const MouseCase kMouseCases[] = {
    {"scale 1, first line 8", 0, 0, 1, 1, {10, 20, 1, 0, 256, 224, 8, 224}, {10, 28, 1}},
    {"scale 2 truncates", 0, 0, 2, 2, {301, 99, 2, 0, 512, 448, 8, 224}, {150, 57, 2}},
    {"both buttons report none", 0, 0, 1, 1, {5, 5, 3, 0, 256, 224, 0, 240}, {5, 5, 0}},
    {"other button words report none", 0, 0, 1, 1, {5, 5, 0x10, 0, 256, 224, 0, 240}, {5, 5, 0}},
    {"clipped sides add 8", EOPT_CLIP_SIDES, 0, 1, 1, {0, 0, 1, 0, 240, 224, 8, 224}, {8, 8, 1}},
    {"clipped sides in full screen add nothing",
     EOPT_CLIP_SIDES,
     1,
     1,
     1,
     {4, 0, 0, 0, 240, 224, 0, 240},
     {4, 0, 0}},
    {"full screen ignores the window factors",
     0,
     1,
     2,
     1.5,
     {301, 99, 1, 0, 640, 480, 8, 224},
     {301, 107, 1}},
    {"maximised scales by the client area", 0, 0, 3, 3, {512, 300, 1, 1, 1024, 600, 8, 224}, {128, 120, 1}},
    {"maximised clipped", EOPT_CLIP_SIDES, 0, 1, 1, {480, 0, 0, 1, 960, 480, 0, 240}, {128, 0, 0}},
};

TEST_F(WindowGeometry, MouseFramePositionTable) {
  for (const MouseCase& c : kMouseCases) {
    SCOPED_TRACE(c.name);
    EmuOptions = c.eoptions;
    FullScreen = c.fullScreen;
    WindowScaleX = c.sx;
    WindowScaleY = c.sy;
    // No row expects -1, so an output left unwritten fails.
    int32_t out[3] = {-1, -1, -1};
    MouseFramePosition(c.in, out);
    EXPECT_EQ(out[0], c.want[0]);
    EXPECT_EQ(out[1], c.want[1]);
    EXPECT_EQ(out[2], c.want[2]);
  }
}

}  // namespace
