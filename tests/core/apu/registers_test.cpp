// Register semantics of 0x4000-0x4017: length loads, sweeps, the DMC and the status port.
#include <vector>

#include "apu_fixture.h"

using namespace apu_test;

namespace {

struct LengthCase {
  uint32_t lengthRegister;
  uint8_t enableBit;
  int32_t channel;
};

class LengthLoad : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthLoad, LoadsOnlyWhileEnabled) {
  const LengthCase& c = GetParam();
  BootApu(0, 0);
  Write(c.lengthRegister, 0x08);  // index 1: 254
  EXPECT_EQ(ApuLength[c.channel], 0);
  Write(0x4015, c.enableBit);
  Write(c.lengthRegister, 0x08);
  EXPECT_EQ(ApuLength[c.channel], 254);
  EXPECT_EQ(Read(0x4015) & 0x0F, 1 << c.channel);
  Write(0x4015, 0x00);  // disabling clears the counter
  EXPECT_EQ(ApuLength[c.channel], 0);
}

INSTANTIATE_TEST_SUITE_P(Channels, LengthLoad,
                         ::testing::Values(LengthCase{0x4003, 0x01, 0}, LengthCase{0x4007, 0x02, 1},
                                           LengthCase{0x400B, 0x04, 2}, LengthCase{0x400F, 0x08, 3}));

TEST(Registers, LengthTableEntryFourteenIs28) {
  BootApu(0, 0);
  Write(0x4015, 0x01);
  Write(0x4003, 14 << 3);
  EXPECT_EQ(ApuLength[0], 28);
}

TEST(Registers, DisabledLengthWriteStillRestartsEnvelopeSweepAndPhase) {
  BootApu(0, 0);
  Write(0x4001, 0xB2);  // sweep on, divider period 3
  Write(0x4002, 0x34);
  Write(0x4003, 0x05);
  EXPECT_EQ(ApuLength[0], 0);
  EXPECT_EQ(ApuEnvelope[0].restart, 1);
  EXPECT_EQ(SquarePhase[0], 7);
  EXPECT_EQ(SquareSweepOn[0], 0x80);
  EXPECT_EQ(SquareSweepDivider[0], 4);
  EXPECT_EQ(SquareCurrentPeriod[0], 0x534);
}

TEST(Registers, UpwardSweepOverflowSilencesUntilRewritten) {
  BootApu(0, 0);
  Write(0x4015, 0x01);
  Write(0x4001, 0x81);  // on, divider 1, upward, shift 1
  Write(0x4002, 0x00);
  Write(0x4003, 0x06);  // period 0x600: 0x600 + 0x300 overflows 11 bits
  Write(0x4017, 0x80);  // half clock
  EXPECT_EQ(SquareCurrentPeriod[0], 0);
  EXPECT_EQ(SquareSweepOn[0], 0);
  Write(0x4003, 0x06);
  EXPECT_EQ(SquareCurrentPeriod[0], 0x600);
  EXPECT_EQ(SquareSweepOn[0], 0x80);
}

TEST(Registers, DownwardSweepOfSquareOneSubtractsOneMore) {
  BootApu(0, 0);
  Write(0x4015, 0x03);
  Write(0x4001, 0x89);  // on, divider 1, downward, shift 1
  Write(0x4005, 0x89);
  Write(0x4002, 0x00);
  Write(0x4006, 0x00);
  Write(0x4003, 0x01);
  Write(0x4007, 0x01);
  Write(0x4017, 0x80);
  EXPECT_EQ(SquareCurrentPeriod[0], 0x100 - 0x80 - 1);
  EXPECT_EQ(SquareCurrentPeriod[1], 0x100 - 0x80);
}

// Sample bytes come from a handler at 0x8000-0xFFFF that counts its reads.
int32_t SampleReads;
uint32_t LastSampleAddress;
uint8_t ReadSample(uint32_t address) {
  SampleReads++;
  LastSampleAddress = address;
  return 0xA5;
}

class Dmc : public ::testing::Test {
 protected:
  void SetUp() override {
    BootApu(0, 0);
    MapReadRange(0x8000, 0xFFFF, ReadSample);
    SampleReads = 0;
  }
};

TEST_F(Dmc, StatusWriteRestartsTheSampleFromItsRegisters) {
  Write(0x4012, 0x02);
  Write(0x4013, 0x03);
  Write(0x4015, 0x10);
  EXPECT_EQ(ApuDmc.address, 0x4000 + 0x80);
  EXPECT_EQ(ApuDmc.bytesLeft, 3 * 16 + 1);
  EXPECT_EQ(Read(0x4015) & 0x10, 0x10);
  Write(0x4015, 0x00);
  EXPECT_EQ(ApuDmc.bytesLeft, 0);
}

TEST_F(Dmc, OneFetchCostsFourCyclesAndReadsTheSampleAddress) {
  Write(0x4012, 0x01);
  Write(0x4015, 0x10);
  uint32_t before = CpuTimestamp;
  int32_t pending = Cpu.pendingCycles;
  AdvanceApu(1);
  EXPECT_EQ(SampleReads, 4);
  EXPECT_EQ(LastSampleAddress, 0xC040u);
  EXPECT_EQ(CpuTimestamp - before, 4u);
  EXPECT_EQ(Cpu.pendingCycles - pending, 4);
  EXPECT_EQ(ApuDmc.buffer, 0xA5);
  EXPECT_EQ(ApuDmc.bufferFull, 1);
}

TEST_F(Dmc, OneByteSampleSetsTheFlagEvenWithItsIrqOff) {
  Write(0x4010, 0x0F);  // no IRQ, no loop
  Write(0x4013, 0x00);  // one byte
  Write(0x4015, 0x10);
  AdvanceApu(1);
  EXPECT_EQ(ApuDmc.bytesLeft, 0);
  EXPECT_EQ(Read(0x4015) & 0x90, 0x80);
  EXPECT_FALSE(Cpu.interruptRequests & IrqDmc);
  // Turning the IRQ on while the flag stands requests it at once.
  Write(0x4010, 0x8F);
  EXPECT_TRUE(Cpu.interruptRequests & IrqDmc);
  // A 0x4010 write with bit 7 clear drops both.
  Write(0x4010, 0x0F);
  EXPECT_FALSE(Cpu.interruptRequests & IrqDmc);
  EXPECT_EQ(ApuStatus & 0x80, 0);
}

TEST_F(Dmc, IrqEnabledEndRequestsAndStatusWriteClears) {
  Write(0x4010, 0x8F);
  Write(0x4015, 0x10);
  AdvanceApu(1);
  EXPECT_TRUE(Cpu.interruptRequests & IrqDmc);
  EXPECT_TRUE(ApuStatus & 0x80);
  Write(0x4015, 0x00);
  EXPECT_FALSE(Cpu.interruptRequests & IrqDmc);
  EXPECT_FALSE(ApuStatus & 0x80);
}

TEST_F(Dmc, LoopingSampleStartsOverWithoutFlag) {
  Write(0x4010, 0xCF);  // IRQ and loop
  Write(0x4012, 0x03);
  Write(0x4015, 0x10);
  AdvanceApu(1);
  EXPECT_EQ(ApuDmc.bytesLeft, 1);
  EXPECT_EQ(ApuDmc.address, 0x40C0);
  EXPECT_FALSE(ApuStatus & 0x80);
  EXPECT_FALSE(Cpu.interruptRequests & IrqDmc);
}

// Whatever brings a DMC event nearer from outside the per-instruction step (a register
// write, a state load, a movie's sync values) has it happen at the very next instruction,
// not at the next event the step had counted down to.
TEST_F(Dmc, AnEventBroughtNearerHappensAtTheNextInstruction) {
  struct Case {
    const char* name;
    void (*change)();
    bool (*happened)();
  };
  const Case cases[] = {
      {"sample started", [] { Write(0x4015, 0x10); }, [] { return ApuDmc.bufferFull == 1; }},
      {"state loaded with a bit due",
       [] {
         ApuDmc.countdown = 1;
         ApuDmc.bitCount = 2;
         FixApuAfterStateLoad();
       },
       [] { return ApuDmc.bitCount == 3; }},
      {"movie sync values", [] { SetDmcSyncValues(1, 5); }, [] { return ApuDmc.bitCount == 6; }},
  };
  for (const Case& c : cases) {
    SetUp();
    AdvanceApu(1);  // the power-on bit: the next one is a whole period away
    c.change();
    AdvanceApu(2);
    EXPECT_TRUE(c.happened()) << c.name;
  }
}

TEST_F(Dmc, OutputUnitStepsTheDacByTwoAndHoldsAtTheEdges) {
  Write(0x4010, 0x0F);  // 54 cycles per bit
  Write(0x4011, 0x7F);
  Write(0x4015, 0x10);
  AdvanceApu(1);  // fetch 0xA5 = 10100101
  // The first byte reaches the shift register at the end of the running 8-bit cycle.
  for (int32_t i = 0; i < 8 * 54 && !ApuDmc.outputActive; i++) AdvanceApu(1);
  ASSERT_EQ(ApuDmc.outputActive, 1);
  std::vector<int32_t> dac;
  for (int32_t bit = 0; bit < 8; bit++) {
    for (int32_t i = 0; i < 54; i++) AdvanceApu(1);
    dac.push_back(ApuDmc.dac);
  }
  // bits 1,0,1,0,0,1,0,1 from bit 0: +2 at 127 is held.
  EXPECT_EQ(dac, (std::vector<int32_t>{127, 125, 127, 125, 123, 125, 123, 125}));
}

TEST(Status, ReadClearsTheFrameFlagButNotWhilePeeking) {
  BootApu(0, 0);
  Write(0x4017, 0x00);
  for (int32_t i = 0; i < 29830; i++) Step(1);
  {
    PeekScope peek;
    EXPECT_EQ(Read(0x4015) & 0x40, 0x40);
  }
  EXPECT_TRUE(Cpu.interruptRequests & IrqFrameCounter);
  EXPECT_EQ(Read(0x4015) & 0x40, 0x40);
  EXPECT_FALSE(Cpu.interruptRequests & IrqFrameCounter);
  EXPECT_EQ(Read(0x4015) & 0x40, 0);
}

}  // namespace
