// Joystick input codes matched against a device reading, and the capture step of the
// binding dialog.
#include "drivers/common/input/input_logic.h"

namespace {

constexpr int64_t kHalfWay = 0xFFFF;  // |n| above this: pushed more than half-way

int64_t Magnitude(int64_t n) { return n < 0 ? -n : n; }

}  // namespace

int64_t ScaleAxis(int32_t value, AxisRange range) {
  int64_t span = int64_t(range.max) - range.min;
  if (span == 0) return 0;  // the range could not be read: never active
  return ((int64_t(value) - range.min) << 18) / span - 0x20000;
}

// Hundredths of a degree clockwise from up. A value off the circle still lands in 0-3.
int32_t NearestHatDirection(uint32_t hat) {
  if ((hat & 0xFFFF) == 0xFFFF) return -1;
  return int32_t(((hat + 4500) / 9000) & 3);
}

static int32_t HatActive(uint32_t hat, uint32_t direction) {
  if ((hat & 0xFFFF) == 0xFFFF) return 0;
  uint32_t q = hat / 9000, r = hat % 9000;
  // A diagonal lies within both neighbours' loose sectors, so it presses both directions.
  uint32_t strict = (r > 6750 ? q + 1 : q) & 3;
  uint32_t loose = (r >= 2250 ? q + 1 : q) & 3;
  return direction == strict || direction == loose;
}

int32_t JoystickCodeActive(uint16_t code, const JoystickReading& reading, const AxisRange ranges[3]) {
  if (code & JOY_AXIS) {
    uint32_t axis = code & 3;
    if (axis > 2) return 0;  // no such axis
    int64_t n = ScaleAxis(reading.axis[axis], ranges[axis]);
    return (code & JOY_AXIS_NEGATIVE) ? n < -kHalfWay : n > kHalfWay;
  }
  if (code & JOY_HAT) return HatActive(reading.hat[(code >> 4) & 3], code & 3);
  return (reading.button[code & 0x7F] & 0x80) != 0;
}

int32_t CaptureFromReadings(const JoystickReading& before, const JoystickReading& now,
                            const AxisRange ranges[3], uint8_t armed[3], uint16_t* code) {
  for (uint32_t b = 0; b < 128; b++) {
    if ((now.button[b] & 0x80) && !(before.button[b] & 0x80)) {
      *code = uint16_t(b);
      return 1;
    }
  }
  // An axis fires once, then waits until it has come back near the centre, so a stick held
  // over when the dialog opens is not taken until it has been let go.
  for (uint32_t a = 0; a < 2; a++) {
    int64_t n = ScaleAxis(now.axis[a], ranges[a]);
    if (Magnitude(n) > kHalfWay && armed[a]) {
      armed[a] = 0;
      *code = uint16_t(JOY_AXIS + a + (n < 0 ? JOY_AXIS_NEGATIVE : 0));
      return 1;
    }
    int64_t scaled = n + 0x20000;
    if (scaled >= 0x18000 && scaled <= 0x28000) armed[a] = 1;
  }
  for (uint32_t h = 0; h < 4; h++) {
    int32_t direction = NearestHatDirection(now.hat[h]);
    if (direction >= 0 && NearestHatDirection(before.hat[h]) < 0) {
      *code = uint16_t(JOY_HAT + (h << 4) + uint32_t(direction));
      return 1;
    }
  }
  return 0;
}
