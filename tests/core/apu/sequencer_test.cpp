// Frame sequencer timeline after a 0x4017 write: quarter clocks, half clocks, the IRQ.
#include <cstdio>
#include <vector>

#include "apu_fixture.h"
#include "core/states/save_state.h"

using namespace apu_test;

namespace {

struct TimelineCase {
  uint8_t value;
  int32_t pal;
  std::vector<int32_t> quarters;  // cycles after the write of each sequencer event (0 = at once)
  std::vector<int32_t> halves;
  int32_t irqAt;  // -1: never
};

class SequencerTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(SequencerTimeline, EventsComeAtTheirCycles) {
  const TimelineCase& c = GetParam();
  BootApu(c.pal, 0);
  // A long length counter on square 1 (no halt) shows the half clocks.
  Write(0x4015, 0x01);
  Write(0x4000, 0x00);
  Write(0x4003, 0x08);  // length 254
  std::vector<int32_t> quarters;
  std::vector<int32_t> halves;
  int32_t irqAt = -1;
  uint8_t step = FrameStep;
  int32_t length = ApuLength[0];
  Write(0x4017, c.value);
  if (c.value & 0x80) quarters.push_back(0);  // the write itself clocks
  if (ApuLength[0] != length) halves.push_back(0);
  step = FrameStep;
  length = ApuLength[0];
  int32_t last = c.quarters.back() + 10;
  for (int32_t cycle = 1; cycle <= last; cycle++) {
    Step(1);
    if (FrameStep != step) quarters.push_back(cycle);
    if (ApuLength[0] != length) halves.push_back(cycle);
    if (irqAt < 0 && (Cpu.interruptRequests & IrqFrameCounter)) irqAt = cycle;
    step = FrameStep;
    length = ApuLength[0];
  }
  EXPECT_EQ(quarters, c.quarters);
  EXPECT_EQ(halves, c.halves);
  EXPECT_EQ(irqAt, c.irqAt);
  if (c.irqAt >= 0) {
    EXPECT_TRUE(ApuStatus & 0x40);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SequencerTimeline,
    ::testing::Values(TimelineCase{0x00, 0, {7458, 14915, 22373, 29830, 37288}, {14915, 29830}, 29830},
                      TimelineCase{0x40, 0, {7458, 14915, 22373, 29830, 37288}, {14915, 29830}, -1},
                      // Five-step: an immediate clock, then a silent gap of one period after step 3.
                      TimelineCase{0x80, 0, {0, 7458, 14915, 22373, 37288}, {0, 14915, 37288}, -1},
                      TimelineCase{0xC0, 0, {0, 7458, 14915, 22373, 37288}, {0, 14915, 37288}, -1},
                      TimelineCase{0x00, 1, {8313, 16626, 24939, 33252}, {16626, 33252}, 33252}));

TEST(Sequencer, EveryFrameCounterWriteClearsTheFrameInterrupt) {
  BootApu(0, 0);
  Write(0x4017, 0x00);
  for (int32_t i = 0; i < 29830; i++) Step(1);
  ASSERT_TRUE(Cpu.interruptRequests & IrqFrameCounter);
  Write(0x4017, 0x00);  // same mode, IRQ still allowed
  EXPECT_FALSE(Cpu.interruptRequests & IrqFrameCounter);
  EXPECT_FALSE(ApuStatus & 0x40);
}

TEST(Sequencer, ResetClearsStepAndModeButNotTheRequest) {
  BootApu(0, 0);
  Write(0x4017, 0xC0);
  RaiseIrq(IrqFrameCounter);
  ResetApu();
  EXPECT_EQ(FrameStep, 0);
  EXPECT_EQ(FrameMode, 0);
  EXPECT_EQ(FrameCountdown, kFramePeriodNtsc);
  EXPECT_TRUE(Cpu.interruptRequests & IrqFrameCounter);
}

TEST(Sequencer, EnvelopeDecaysAndLinearCounterReloads) {
  BootApu(0, 0);
  Write(0x4015, 0x05);
  Write(0x4000, 0x01);  // envelope period 2, decaying, no loop
  Write(0x4003, 0x08);
  Write(0x4008, 0x03);  // linear counter reload 3, control clear
  Write(0x400B, 0x08);
  Write(0x4017, 0x80);  // one clock: restart the envelope, reload the linear counter
  EXPECT_EQ(ApuEnvelope[0].volume, 15);
  EXPECT_EQ(TriangleLinearCounter, 3);
  EXPECT_EQ(TriangleLinearReload, 0);
  Write(0x4017, 0x80);
  Write(0x4017, 0x80);  // divider 2 ran out: one decay step
  EXPECT_EQ(ApuEnvelope[0].volume, 14);
  EXPECT_EQ(TriangleLinearCounter, 1);
}

}  // namespace

// A state with no records at all: the countdowns keep what the machine had counted.
static void LoadEmptyState() {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const uint8_t header[16] = {'Z', 'L', 'S', 0xFF, 0, 0, 0, 0, 0x58, 0x26};
  std::fwrite(header, 1, sizeof header, f);
  std::rewind(f);
  EXPECT_EQ(LoadStateFile(f, STATE_LOAD_PLAIN), 1);
  std::fclose(f);
}

// The countdowns lag between audio events (only the event countdown runs per instruction):
// whatever touches the audio unit in between must not lose the cycles already counted, nor
// count them against a countdown it has just set.
TEST(Sequencer, CyclesCountedBeforeAChangeAreKept) {
  struct Case {
    const char* name;
    void (*change)();
    int32_t dmcCountdown;
  };
  // After the power-on DMC bit the next one is 428 cycles away; 100 of them are counted.
  const Case cases[] = {
      {"sample started", [] { Write(0x4015, 0x10); }, 328},
      {"DMC rate written", [] { Write(0x4010, 0x0F); }, 328},
      {"movie sync values", [] { SetDmcSyncValues(200, 0); }, 200},
      {"state saved", [] { ApuPreSave(); }, 328},
      {"state without the countdowns loaded", [] { LoadEmptyState(); }, 328},
  };
  for (const Case& c : cases) {
    BootApu(0, 0);
    MapReadRange(0x8000, 0xFFFF, [](uint32_t) -> uint8_t { return 0; });
    Step(1);
    Step(100);
    c.change();
    SyncApuCountdowns();
    EXPECT_EQ(FrameCountdown, kFramePeriodNtsc - 101 * 48) << c.name;
    EXPECT_EQ(ApuDmc.countdown, c.dmcCountdown) << c.name;
  }
}
