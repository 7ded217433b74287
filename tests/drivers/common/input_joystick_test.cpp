// Joystick input codes against readings: axes in 64-bit arithmetic, hats with their loose
// diagonals, buttons, and the capture step of the binding dialog.
#include <gtest/gtest.h>

#include <cstring>

#include "drivers/common/input/input_logic.h"

namespace {

constexpr uint16_t kRight = JOY_AXIS | 0;                     // X+
constexpr uint16_t kLeft = JOY_AXIS | JOY_AXIS_NEGATIVE | 0;  // X-

JoystickReading Centred() {
  JoystickReading r;
  std::memset(&r, 0, sizeof(r));
  for (uint32_t& h : r.hat) h = 0xFFFFFFFF;
  return r;
}

TEST(JoystickCodes, AxisTable) {
  struct Case {
    AxisRange range;
    int32_t value;
    int right, left;
  };
  // clang-format off
  const Case cases[] = {
      {{0, 65535}, 65535, 1, 0},  // (value - min) << 18 overflows 32 bits here
      {{0, 65535}, 0, 0, 1},
      {{0, 65535}, 32767, 0, 0},  // centre
      {{0, 65535}, 40000, 0, 0},
      {{0, 65535}, 49152, 1, 0},
      {{0, 1 << 18}, 0x2FFFF, 0, 0},  // n = 0xFFFF: not past half-way
      {{0, 1 << 18}, 0x30000, 1, 0},  // n = 0x10000
      {{0, 1 << 18}, 0x10001, 0, 0},  // n = -0xFFFF
      {{0, 1 << 18}, 0x10000, 0, 1},  // n = -0x10000
      {{-1000, 1000}, 1000, 1, 0},
      {{-2147483647 - 1, 2147483647}, 2147483647, 1, 0},
      {{5, 5}, 5000, 0, 0},  // range unread: never active
      {{5, 5}, -5000, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.range.min << ".." << c.range.max << " @ " << c.value);
    JoystickReading r = Centred();
    r.axis[0] = c.value;
    AxisRange ranges[3] = {c.range, c.range, c.range};
    EXPECT_EQ(JoystickCodeActive(kRight, r, ranges), c.right);
    EXPECT_EQ(JoystickCodeActive(kLeft, r, ranges), c.left);
  }
  EXPECT_EQ(ScaleAxis(65535, {0, 65535}), 0x20000);
  EXPECT_EQ(ScaleAxis(0, {0, 65535}), -0x20000);
}

TEST(JoystickCodes, HatTable) {
  struct Case {
    uint32_t hat;
    int up, right, down, left;
  };
  const Case cases[] = {
      {0, 1, 0, 0, 0},     {2249, 1, 0, 0, 0},  {2250, 1, 1, 0, 0},       {3000, 1, 1, 0, 0},
      {4500, 1, 1, 0, 0},  {6750, 1, 1, 0, 0},  {6751, 0, 1, 0, 0},       {9000, 0, 1, 0, 0},
      {18000, 0, 0, 1, 0}, {31500, 1, 0, 0, 1}, {0xFFFFFFFF, 0, 0, 0, 0}, {0x0000FFFF, 0, 0, 0, 0},
  };
  AxisRange ranges[3] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hat);
    JoystickReading r = Centred();
    r.hat[2] = c.hat;
    const int expected[4] = {c.up, c.right, c.down, c.left};
    for (uint16_t d = 0; d < 4; d++)
      EXPECT_EQ(JoystickCodeActive(uint16_t(JOY_HAT | (2 << 4) | d), r, ranges), expected[d]) << d;
    // Another hat's codes do not see it.
    EXPECT_EQ(JoystickCodeActive(uint16_t(JOY_HAT | 0), r, ranges), 0);
  }
}

TEST(JoystickCodes, ButtonsAndUnknownAxis) {
  JoystickReading r = Centred();
  AxisRange ranges[3] = {{0, 100}, {0, 100}, {0, 100}};
  r.button[127] = 0x80;
  r.button[5] = 0x7F;
  EXPECT_EQ(JoystickCodeActive(127, r, ranges), 1);
  EXPECT_EQ(JoystickCodeActive(5, r, ranges), 0);
  r.axis[2] = 100;
  EXPECT_EQ(JoystickCodeActive(JOY_AXIS | 2, r, ranges), 1);
  EXPECT_EQ(JoystickCodeActive(JOY_AXIS | 3, r, ranges), 0);  // no fourth axis
}

TEST(JoystickCapture, StickHeldAtTheStartWaitsForTheCentre) {
  AxisRange ranges[3] = {{0, 65535}, {0, 65535}, {0, 65535}};
  uint8_t armed[3] = {0, 0, 0};  // as the capture begins
  JoystickReading before = Centred(), now = Centred();
  before.axis[0] = now.axis[0] = 0;  // pushed left before the dialog opened
  before.axis[1] = now.axis[1] = 32767;
  uint16_t code = 0;
  EXPECT_EQ(CaptureFromReadings(before, now, ranges, armed, &code), 0);  // Y arms, X does not
  EXPECT_EQ(CaptureFromReadings(before, now, ranges, armed, &code), 0);
  now.axis[0] = 32767;
  EXPECT_EQ(CaptureFromReadings(before, now, ranges, armed, &code), 0);  // X back in the centre
  now.axis[0] = 0;
  ASSERT_EQ(CaptureFromReadings(before, now, ranges, armed, &code), 1);
  EXPECT_EQ(code, 0xC000);
  EXPECT_EQ(CaptureFromReadings(before, now, ranges, armed, &code), 0);  // fires once
  now.axis[0] = 32767;
  now.axis[1] = 65535;
  ASSERT_EQ(CaptureFromReadings(before, now, ranges, armed, &code), 1);
  EXPECT_EQ(code, 0x8001);
  now.axis[1] = 32767;
  now.axis[2] = 65535;  // Z is never captured
  armed[2] = 1;
  EXPECT_EQ(CaptureFromReadings(before, now, ranges, armed, &code), 0);
}

TEST(JoystickCapture, NewButtonFirstThenNewHat) {
  AxisRange ranges[3] = {{0, 100}, {0, 100}, {0, 100}};
  uint8_t armed[3] = {1, 1, 1};
  JoystickReading before = Centred();
  before.axis[0] = before.axis[1] = 50;
  before.button[3] = 0x80;  // already down: not new
  JoystickReading now = before;
  now.button[9] = 0x80;
  now.hat[1] = 27000;
  uint16_t code = 0;
  ASSERT_EQ(CaptureFromReadings(before, now, ranges, armed, &code), 1);
  EXPECT_EQ(code, 9);
  before = now;
  before.hat[1] = 0xFFFFFFFF;
  ASSERT_EQ(CaptureFromReadings(before, now, ranges, armed, &code), 1);
  EXPECT_EQ(code, 0x2000 + (1 << 4) + 3);
  EXPECT_EQ(CaptureFromReadings(now, now, ranges, armed, &code), 0);  // still pointing
  EXPECT_EQ(NearestHatDirection(4499), 0);
  EXPECT_EQ(NearestHatDirection(4500), 1);
  EXPECT_EQ(NearestHatDirection(31500), 0);
}

}  // namespace
