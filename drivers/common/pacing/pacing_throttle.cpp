// Holding each frame to real time with the clock when the sound does not pace the emulation.
#include "drivers/common/pacing/pacing.h"

PacingClockDevice PacingClock;
uint64_t ClockFrequency;
uint64_t ThrottleLast;

void SetPacingClock(uint64_t (*read)(), uint64_t frequency, void (*sleep)(uint32_t ms)) {
  PacingClock.read = read;
  PacingClock.frequency = frequency;
  PacingClock.sleep = sleep;
  ClockFrequency = frequency << 16;
  ThrottleLast = 0;
}

uint64_t ReadClock() { return PacingClock.read ? PacingClock.read() : 0; }

uint64_t GetClockFrequency() { return PacingClock.frequency; }

uint64_t FramePeriodTicks() { return FrameRateScaled ? ClockFrequency / FrameRateScaled : 0; }

static void PacingSleep(uint32_t ms) {
  if (PacingClock.sleep) PacingClock.sleep(ms);
}

int32_t ThrottleFrame() {
  if (!PacingClock.read || FrameRateScaled == 0) return 0;
  uint64_t period = ClockFrequency / FrameRateScaled;
  uint64_t now;
  for (;;) {
    now = PacingClock.read();
    uint64_t elapsed = now - ThrottleLast;
    if (elapsed >= period) break;
    uint64_t frequency = PacingClock.frequency;
    uint64_t ms = frequency ? ((period - elapsed) * 1000) / frequency : 0;
    if (ms > 100) {
      // Very slow speeds: wait in 100 ms steps so the caller can pump window messages.
      PacingSleep(100);
      return 1;
    }
    PacingSleep(static_cast<uint32_t>(ms));
  }
  // Four periods or more behind (a dialog, a moved window, the first frame): start again
  // from now rather than running a burst of fast frames.
  if (now - ThrottleLast >= (ClockFrequency * 4) / FrameRateScaled) {
    ThrottleLast = now;
    return 0;
  }
  ThrottleLast += period;
  return now - ThrottleLast >= period ? 1 : 0;
}
