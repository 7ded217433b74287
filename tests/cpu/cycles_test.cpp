// Cycle accounting: what CpuCycleHook is told at each opcode fetch, DMA cycles, the budget
// that carries over between runs, and the clock the picture unit reads.
#include <gtest/gtest.h>

#include "core/machine/machine.h"
#include "cpu_harness.h"

namespace {

std::vector<int> Reported;
void RecordCycles(int cycles) { Reported.push_back(cycles); }

void DmaThreeBytes(uint32_t, uint8_t) {
  for (int i = 0; i < 3; i++) ReadDmaByte(0x8000);
}

TEST(Cycles, ExtraCyclesReachTheCycleHookWithTheNextFetch) {
  cpu_test::ResetMachine();
  cpu_test::MapRecordingMemory();
  MapWriteRange(0x4014, 0x4014, DmaThreeBytes);
  cpu_test::Poke(0x8000, {0xBD, 0xF0, 0x35,  // LDA $35F0,X: 4 + 1 page cross
                          0xEA,              // NOP: 2
                          0xD0, 0x7F});      // BNE +$7F, taken on the same page: 2 + 1
  cpu_test::Poke(0x3610, {0x01});
  cpu_test::Poke(0x8085, {0xEA});            // NOP
  cpu_test::Poke(0x9000, {0xEA,              // NOP after the IRQ sequence's 7
                          0x8D, 0x14, 0x40,  // STA $4014: 4, then 3 DMA cycles
                          0xEA});
  cpu_test::SetVector(0xFFFE, 0x9000);
  cpu_test::StartAt(0x8000, 0x20);
  Cpu.X = 0x20;
  CpuCycleHook = RecordCycles;
  Reported.clear();
  for (int i = 0; i < 4; i++) cpu_test::Step();
  RaiseIrq(IrqBoard);
  cpu_test::Step();  // the interrupt sequence alone
  ClearIrq(IrqBoard);
  for (int i = 0; i < 3; i++) cpu_test::Step();
  EXPECT_EQ(Reported, (std::vector<int>{4, 1 + 2, 2, 1 + 2, 7 + 2, 4, 3 + 2}));
  EXPECT_EQ(CpuTimestamp, 5u + 2 + 3 + 2 + 7 + 2 + 4 + 3 + 2);
  EXPECT_EQ(Cpu.pendingCycles, 0);
}

TEST(Cycles, DmaByteCostsOneCycle) {
  cpu_test::ResetMachine();
  cpu_test::MapRecordingMemory();
  cpu_test::Poke(0x4000, {0x5C});
  EXPECT_EQ(ReadDmaByte(0x4000), 0x5C);
  EXPECT_EQ(Cpu.dataBus, 0x5C);
  WriteDmaByte(0x4001, 0x77);
  EXPECT_EQ(cpu_test::Memory[0x4001], 0x77);
  EXPECT_EQ(Cpu.dataBus, 0x5C) << "writes leave the data bus alone";
  EXPECT_EQ(Cpu.cycleBudget, -2 * 48);
  EXPECT_EQ(CpuTimestamp, 2u);
  EXPECT_EQ(Cpu.pendingCycles, 2);
  ReadDmaByte(0x14000);  // addresses wrap to 16 bits
  EXPECT_EQ(cpu_test::Trace.back().address, 0x4000);
}

TEST(Cycles, ShortRunExecutesNothingAndKeepsTheDeficit) {
  cpu_test::ResetMachine();
  cpu_test::MapRecordingMemory();
  cpu_test::Poke(0x8000, {0xEA, 0xEA});
  cpu_test::StartAt(0x8000, 0x24);
  CpuInterpreter(1);  // 16 units: the NOP runs and overshoots to -80
  EXPECT_EQ(Cpu.PC, 0x8001);
  EXPECT_EQ(Cpu.cycleBudget, 16 - 96);
  CpuInterpreter(5);  // -80 + 80 = 0: still nothing
  EXPECT_EQ(Cpu.PC, 0x8001);
  EXPECT_EQ(Cpu.cycleBudget, 0);
  EXPECT_EQ(CpuTimestamp, 2u);
  CpuInterpreter(1);
  EXPECT_EQ(Cpu.PC, 0x8002);
}

// A loop with page crosses, branches, DMA and NMIs, run in slices of odd sizes: the clock
// CpuTimestamp x 48 + cycleBudget always equals the dots handed over.
TEST(Cycles, ClockEqualsTheDotsHandedOverNtscAndPal) {
  for (int pal = 0; pal <= 1; pal++) {
    SCOPED_TRACE(pal ? "PAL" : "NTSC");
    cpu_test::ResetMachine();
    cpu_test::MapRecordingMemory();
    MapWriteRange(0x4014, 0x4014, DmaThreeBytes);
    PalEmulation = pal;
    cpu_test::Poke(0x8000, {0xBD, 0xF0, 0x35,    // LDA $35F0,X
                            0x8D, 0x14, 0x40,    // STA $4014
                            0xE8,                // INX
                            0xD0, 0xF7,          // BNE back to $8000
                            0x4C, 0x00, 0x80});  // JMP $8000
    cpu_test::Poke(0x9000, {0x40});              // NMI handler: RTI
    cpu_test::SetVector(0xFFFA, 0x9000);
    cpu_test::StartAt(0x8000, 0x24);
    const int32_t slices[] = {1, 2, 3, 7, 100, 341, 113, 1};
    int64_t dots = 0;
    for (int round = 0; round < 400; round++) {
      int32_t slice = slices[round % 8];
      if (round % 50 == 0) RequestNmi();
      if (round % 70 == 0) RequestDelayedNmi();
      CpuInterpreter(slice);
      dots += slice;
      ASSERT_EQ(int64_t(CpuTimestamp) * 48 + Cpu.cycleBudget, dots * (pal ? 15 : 16)) << "round " << round;
    }
    EXPECT_GT(CpuTimestamp, 1000u);
  }
  PalEmulation = 0;
}

}  // namespace
