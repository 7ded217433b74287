// Per-address handler tables: open bus, RAM mirrors, ranges and the shadow tables.
#include <gtest/gtest.h>

#include <vector>

#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace {

// Fixture tests for the dispatch tables that route each CPU address to a read or write handler.
// Stub handlers are mapped over address ranges, then checked either by calling through the table
// entry or by comparing the pointer a query returns. The tables, the shadow state and PeekMode are
// globals, so the fixture rebuilds the tables before a test and drops the shadow tables after it.
uint8_t ram[kRamSize];
uint32_t lastWrite;
uint8_t ReadSeven(uint32_t) { return 7; }
void RecordWrite(uint32_t address, uint8_t) { lastWrite = address; }

class HandlerTables : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCpu();
    SetRamBlock(ram);
    // The fill is 0 at 0x000 and 0xFD at 0x7FF (0x17FD cut to a byte), so the values the mirror
    // test stores there differ from it.
    for (uint32_t i = 0; i < kRamSize; i++) ram[i] = static_cast<uint8_t>(i * 3);
    ResetHandlerTables();
  }
  void TearDown() override { DisableShadowHandlers(); }
};

TEST_F(HandlerTables, UnmappedAddressesReadTheDataBus) {
  Cpu.dataBus = 0x5A;
  EXPECT_EQ(ReadHandlers[0x4020](0x4020), 0x5A);
  MapReadRange(0x6000, 0x7FFF, ReadSeven);
  // A null handler puts the range back to open bus; the new bus value below rules out a stale 0x5A
  // or the stub's 7.
  MapReadRange(0x6000, 0x7FFF, nullptr);
  Cpu.dataBus = 0xA5;
  EXPECT_EQ(ReadHandlers[0x6000](0x6000), 0xA5);
  EXPECT_EQ(ReadHandlers[0x7FFF](0x7FFF), 0xA5);
}

TEST_F(HandlerTables, RamIsMirroredUpTo0x1FFF) {
  // 0x1800 AND 0x7FF = 0, and 0x0FFF AND 0x7FF = 0x7FF below.
  WriteHandlers[0x1800](0x1800, 0x42);
  EXPECT_EQ(ram[0x000], 0x42);
  ram[0x7FF] = 0x99;
  EXPECT_EQ(ReadHandlers[0x0FFF](0x0FFF), 0x99);
  EXPECT_EQ(ReadHandlers[0x07FF](0x07FF), 0x99);
  EXPECT_EQ(QueryReadHandler(0x2000), &ReadOpenBus);
}

TEST_F(HandlerTables, RangesAreInclusiveAndEmptyWhenReversed) {
  MapWriteRange(0x4016, 0x4016, RecordWrite);
  EXPECT_EQ(QueryWriteHandler(0x4015), &IgnoreWrite);
  EXPECT_EQ(QueryWriteHandler(0x4016), &RecordWrite);
  EXPECT_EQ(QueryWriteHandler(0x4017), &IgnoreWrite);
  // Start above end maps nothing, not even the two end points.
  MapWriteRange(0x5001, 0x5000, RecordWrite);
  EXPECT_EQ(QueryWriteHandler(0x5000), &IgnoreWrite);
  EXPECT_EQ(QueryWriteHandler(0x5001), &IgnoreWrite);
  MapReadRange(0xFFFF, 0xFFFF, ReadSeven);
  EXPECT_EQ(ReadHandlers[0xFFFF](0xFFFF), 7);
}

TEST_F(HandlerTables, ShadowTablesHoldCartridgeHandlersUntilHandedOver) {
  ASSERT_EQ(EnableShadowHandlers(), 1);
  ReadHandler* firstTables = ShadowReadHandlers;
  ASSERT_EQ(EnableShadowHandlers(), 1);  // already active: the same tables, no leak
  EXPECT_EQ(ShadowReadHandlers, firstTables);
  ResetHandlerTables();
  MapWriteRange(0x8000, 0xFFFF, RecordWrite);
  MapWriteRange(0x7FFF, 0x7FFF, RecordWrite);
  EXPECT_EQ(WriteHandlers[0x8000], &IgnoreWrite);
  EXPECT_EQ(WriteHandlers[0x7FFF], &RecordWrite);  // below the shadowed range: direct
  // While shadowing is active, the query reports the cartridge's handler, not the one in the live
  // table.
  EXPECT_EQ(QueryWriteHandler(0x8000), &RecordWrite);
  EXPECT_EQ(QueryReadHandler(0xC000), &ReadOpenBus);
  // Handing over copies the shadowed handlers into the live tables, so the mapping made meanwhile
  // takes effect.
  DisableShadowHandlers();
  EXPECT_EQ(ShadowHandlersActive, 0);
  EXPECT_EQ(WriteHandlers[0x8000], &RecordWrite);
  EXPECT_EQ(WriteHandlers[0xFFFF], &RecordWrite);
  EXPECT_EQ(ReadHandlers[0xC000], &ReadOpenBus);
}

TEST_F(HandlerTables, PeekScopeRestoresThePreviousValue) {
  PeekMode = 0;
  {
    PeekScope outer;
    EXPECT_EQ(PeekMode, 1);
    {
      PeekScope inner;
      EXPECT_EQ(PeekMode, 1);
    }
    EXPECT_EQ(PeekMode, 1);  // the inner scope must not switch side effects back on
  }
  EXPECT_EQ(PeekMode, 0);
}

}  // namespace
