// Frame pacing by the clock and the emulation speed: the speed ladder the speed hotkeys step
// through, the frame period from the console's frame rate and the speed, and ThrottleFrame,
// which holds each frame to real time when the sound does not pace the emulation (sound
// off, the old update code, speeds of 63/256 and below).
//
// The clock and Sleep are seams: the platform (drivers/windows/app/pacing_clock.cpp, InitClock)
// sets PacingClock; tests set a fake one. Time is unsigned 64-bit throughout.
#pragma once

#include <cstdint>

// RunFlags bits. Any non-zero value lets the timer-paced update skip throttling, and the
// sound writer stop waiting for room in the new update code.
constexpr int32_t RUN_TURBO = 0x1;        // set and cleared by the "Turbo" hotkey handlers
constexpr int32_t RUN_NET_PENDING = 0x2;  // netplay data received and waiting
extern int32_t RunFlags;

constexpr int32_t kNormalSpeed = 256;  // EmulationSpeed (core/machine/driver.h) is in 1/256 of normal
constexpr int32_t kSlowestSpeed = 3;
constexpr int32_t kFastestSpeed = 16384;

// The clock: a counter and its frequency in ticks per second, and a wait.
struct PacingClockDevice {
  uint64_t (*read)();
  uint64_t frequency;  // unshifted; 0 before InitClock
  void (*sleep)(uint32_t ms);
};
extern PacingClockDevice PacingClock;

extern uint64_t ClockFrequency;   // PacingClock.frequency << 16
extern uint64_t FrameRateScaled;  // frames per second at the current speed, 16.16
extern uint64_t ThrottleLast;     // clock value at which the last frame was due (0 at start)

// Takes the clock (ClockFrequency := frequency << 16) and restarts the throttle: the next
// ThrottleFrame resynchronises without sleeping.
void SetPacingClock(uint64_t (*read)(), uint64_t frequency, void (*sleep)(uint32_t ms));
// The clock's counter (0 without a clock) and its unshifted frequency.
uint64_t ReadClock();
uint64_t GetClockFrequency();

// FrameRateScaled from GetFrameRate() and EmulationSpeed. Run when the speed changes, a
// game is opened, PAL is toggled and a movie replay starts.
void UpdateFramePeriod();
// Clock ticks per frame at the current speed (0 before the clock or the period is set).
uint64_t FramePeriodTicks();

// Sleeps until the next frame is due (at most 100 ms per call). Returns 1 when the caller
// may skip presenting this frame (still late, or the 100 ms ran out), else 0. Four periods
// or more behind, it resynchronises instead of running a burst of fast frames.
int32_t ThrottleFrame();

// The ladder step from speed: the first ladder value at or above speed, then the one after
// (SpeedUp) or before it (SpeedDown); both ends stay put.
int32_t SpeedUp(int32_t speed);
int32_t SpeedDown(int32_t speed);
// ZELVD_SetSpeed: 0 slowest, 1 slower, 2 normal, 3 faster, 4 fastest; others do nothing.
// After a change: UpdateFramePeriod and "emulation speed %d%%" on screen.
void SetSpeed(int32_t command);
