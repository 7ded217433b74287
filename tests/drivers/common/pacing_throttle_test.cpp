// Frame pacing with a fake clock: the throttle's rules, the frame period and the speed
// ladder with its messages.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "core/ppu/video.h"
#include "drivers/common/pacing/pacing.h"

namespace {

// A clock that moves only when the throttle sleeps (a 0 ms sleep still lets one tick pass).
uint64_t FakeNow;
std::vector<uint32_t> Sleeps;
uint64_t FakeRead() { return FakeNow; }
void FakeSleep(uint32_t ms) {
  Sleeps.push_back(ms);
  FakeNow += ms ? ms * GetClockFrequency() / 1000 : 1;
}

constexpr uint64_t kNtscScaled = 1008307711u >> 8;  // 60.0998 Hz in 16.16 at 100 %

class Throttle : public ::testing::Test {
 protected:
  void SetUp() override {
    PalEmulation = 0;
    EmulationSpeed = kNormalSpeed;
    Sleeps.clear();
    // The tick-count clock: 1000 Hz, a period of 16 ticks at 100 %.
    SetPacingClock(FakeRead, 1000, FakeSleep);
    UpdateFramePeriod();
    FakeNow = 5000000;
    ASSERT_EQ(ThrottleFrame(), 0);  // the first call resynchronises
    ASSERT_TRUE(Sleeps.empty());
    ASSERT_EQ(ThrottleLast, FakeNow);
    due = FakeNow;
  }
  void TearDown() override {
    PacingClock = PacingClockDevice{};
    EmulationSpeed = kNormalSpeed;
    UpdateFramePeriod();
  }
  uint64_t due = 0;
};

TEST_F(Throttle, NtscPeriodAtNormalSpeed) {
  EXPECT_EQ(FrameRateScaled, kNtscScaled);
  EXPECT_EQ(FramePeriodTicks(), 16u);
  SetPacingClock(FakeRead, 3579545, FakeSleep);
  EXPECT_EQ(FramePeriodTicks(), uint64_t(3579545) * 65536 / kNtscScaled);
}

TEST_F(Throttle, EarlyCallSleepsTheTimeLeft) {
  FakeNow = due + 4;
  EXPECT_EQ(ThrottleFrame(), 0);
  EXPECT_EQ(Sleeps, (std::vector<uint32_t>{12}));
  EXPECT_EQ(ThrottleLast, due + 16);
}

TEST_F(Throttle, MoreThan100msLeftSleeps100AndLetsTheCallerGo) {
  EmulationSpeed = kSlowestSpeed;  // about 1.4 s per frame
  UpdateFramePeriod();
  FakeNow = due + 1;
  EXPECT_EQ(ThrottleFrame(), 1);
  EXPECT_EQ(Sleeps, (std::vector<uint32_t>{100}));
  EXPECT_EQ(ThrottleLast, due);
}

TEST_F(Throttle, StallsOfTwoAndFivePeriods) {
  FakeNow = due + 2 * 16;
  EXPECT_EQ(ThrottleFrame(), 1);      // late: may skip presenting
  EXPECT_EQ(ThrottleLast, due + 16);  // one period only
  EXPECT_TRUE(Sleeps.empty());

  FakeNow = ThrottleLast + 5 * 16;
  EXPECT_EQ(ThrottleFrame(), 0);  // resynchronised, no burst of fast frames
  EXPECT_EQ(ThrottleLast, FakeNow);
  FakeNow += 3;
  EXPECT_EQ(ThrottleFrame(), 0);
  EXPECT_EQ(Sleeps, (std::vector<uint32_t>{13}));
}

TEST_F(Throttle, NoClockOrNoPeriodNeverWaits) {
  EmulationSpeed = 0;
  UpdateFramePeriod();
  EXPECT_EQ(ThrottleFrame(), 0);
  PacingClock = PacingClockDevice{};
  EmulationSpeed = kNormalSpeed;
  UpdateFramePeriod();
  EXPECT_EQ(ThrottleFrame(), 0);
  EXPECT_TRUE(Sleeps.empty());
}

TEST(SpeedLadder, StepsAndMessagesAtBothEnds) {
  struct Case {
    int32_t start, command, speed;
    const char* message;  // null: nothing shown
  } cases[] = {
      {512, 2, 256, "emulation speed 100%"},
      {256, 3, 384, "emulation speed 150%"},
      {256, 1, 192, "emulation speed 75%"},
      {256, 4, 16384, "emulation speed 6400%"},
      {16384, 3, 16384, "emulation speed 6400%"},
      {256, 0, 3, "emulation speed 1%"},
      {3, 1, 3, "emulation speed 1%"},
      {4, 1, 3, "emulation speed 1%"},
      {300, 3, 512, "emulation speed 200%"},
      {300, 1, 256, "emulation speed 100%"},
      {256, 5, 256, nullptr},
      {256, -1, 256, nullptr},
  };
  PalEmulation = 0;
  for (const Case& c : cases) {
    EmulationSpeed = c.start;
    UpdateFramePeriod();
    std::strcpy(MessageText, "");
    SetSpeed(c.command);
    EXPECT_EQ(EmulationSpeed, c.speed) << c.start << " " << c.command;
    EXPECT_STREQ(MessageText, c.message ? c.message : "") << c.start << " " << c.command;
    EXPECT_EQ(FrameRateScaled, (kNtscScaled * uint64_t(c.speed)) >> 8);
  }
  EmulationSpeed = kNormalSpeed;
  UpdateFramePeriod();
}

}  // namespace
