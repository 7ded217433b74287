// Start-up and shutdown, settings, the state registry, autofire and the shared blocks.
#include <cstring>
#include <string>

#include "core/machine/cpu_memory.h"
#include "core/machine/shared_memory.h"
#include "core/ppu/video.h"
#include "core/states/state_registry.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"
#include "machine_fixture.h"

namespace {

using CoreTest = MachineTest;

// Checks the core's global state by calling its functions and reading the exported variables back:
// what a started core holds, what shutdown clears, and how settings, messages, the state registry
// and autofire respond. The fixture starts the core before each CoreTest and shuts it down
// afterwards; the SharedMemory test works on a block of its own without a core. Registry and
// autofire state is global, so those tests set their own starting point first.
TEST_F(CoreTest, StartMakesBlocksAndDefaults) {
  ASSERT_NE(GameMemBlock, nullptr);
  ASSERT_NE(RAM, nullptr);
  ASSERT_NE(BotInput, nullptr);
  ASSERT_NE(XBuf, nullptr);
  EXPECT_EQ(BotInput[0], 0u);
  EXPECT_EQ(XBuf[0], 0x80);
  EXPECT_EQ(FrameBackBuffer[kFrameBufferSize - 1], 0x80);
  EXPECT_EQ(CoreSettings.soundVolume, 100);
  EXPECT_EQ(CoreSettings.ntscFirstLine, 8);
  EXPECT_EQ(CoreSettings.ntscLastLine, 231);
  EXPECT_EQ(CoreSettings.palFirstLine, 0);
  EXPECT_EQ(CoreSettings.palLastLine, 239);
  EXPECT_EQ(CoreSettings.soundRate, 0);
  EXPECT_EQ(CoreSettings.pal, 0);
  // The processor's state table saves the RAM block itself.
  bool found = false;
  // The table ends at an entry with neither pointer nor tag, so an entry with only one of the two
  // does not stop the search. The tag is tested before strcmp because such an entry may have none.
  for (StateVar* v = CpuRegisterStateTable; v->pointer || v->tag; v++)
    if (v->tag && std::strcmp(v->tag, "RAM") == 0) found = v->pointer == RAM;
  EXPECT_TRUE(found);
}

TEST_F(CoreTest, ShutdownReleasesEveryBlock) {
  ShutdownCore();
  EXPECT_EQ(RAM, nullptr);
  EXPECT_EQ(GameMemBlock, nullptr);
  EXPECT_EQ(BotInput, nullptr);
  EXPECT_EQ(XBuf, nullptr);
  EXPECT_EQ(GameMemShared.kind, SHARED_NONE);
  EXPECT_EQ(RamShared.kind, SHARED_NONE);
  EXPECT_EQ(BotInputShared.kind, SHARED_NONE);
  ASSERT_EQ(InitCore(), 1);  // for TearDown
}

TEST_F(CoreTest, FrameRateAndScanlineRangeFollowTheSystem) {
  // The arguments are the first and last line for NTSC, then the same for PAL. With PalEmulation
  // at 0 the range read back is 8 to 231; with it at 1 the last line is 238.
  SetScanlineRanges(8, 231, 1, 238);
  PalEmulation = 0;
  EXPECT_EQ(GetFrameRate(), 1008307711u);
  SetScanlineRanges(8, 231, 1, 238);
  int32_t first = -1, last = -1;
  EXPECT_EQ(GetScanlineRange(&first, &last), 0);
  EXPECT_EQ(first, 8);
  EXPECT_EQ(last, 231);
  PalEmulation = 1;
  EXPECT_EQ(GetFrameRate(), 838977920u);
  SetScanlineRanges(8, 231, 1, 238);
  // A caller that wants only one end of the range may pass null for the other.
  EXPECT_EQ(GetScanlineRange(nullptr, &last), 1);
  EXPECT_EQ(last, 238);
  PalEmulation = 0;
}

TEST_F(CoreTest, MessagesAreFormattedAndCut) {
  PrintMessage("%s %d\n", "board", 4);
  std::string longName(5000, 'x');
  // An overlong error is cut and still shown: of 5000 characters the box gets the first 2047.
  PrintError("%s", longName.c_str());
  ASSERT_EQ(driver_double::LogMessages.size(), 1u);
  EXPECT_EQ(driver_double::LogMessages[0], "board 4\n");
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(driver_double::ErrorBoxes[0], std::string(2047, 'x'));
}

// ---- State registry --------------------------------------------------------------------------

void PreSave() {}
// Both hooks are empty because the registry test only compares their stored addresses. Two
// separate functions show whether the hooks were swapped.
void PostSave() {}

// A stored tag holds four characters, so IRQCOUNT becomes IRQC. The third argument marks a
// multi-byte value: 1 adds StateMultiByte to the stored size, while the plain byte array keeps a
// size of 4.
TEST_F(CoreTest, RegistryCopiesTagsAndFlagsMultiByte) {
  ResetExState(nullptr, nullptr);
  uint32_t counter = 0;
  uint8_t regs[4] = {};
  char tag[] = "IRQCOUNT";
  AddExState(&counter, 4, 1, tag);
  tag[0] = 'Z';  // the registry keeps its own copy
  AddExState(regs, 4, 0, "REGS");
  ASSERT_EQ(SFEXINDEX, 2);
  EXPECT_EQ(ExStateTable[0].pointer, &counter);
  EXPECT_EQ(ExStateTable[0].size, 4u | StateMultiByte);
  EXPECT_STREQ(ExStateTable[0].tag, "IRQC");
  EXPECT_EQ(ExStateTable[1].size, 4u);
  EXPECT_STREQ(ExStateTable[1].tag, "REGS");
  // A null pointer after the last entry ends the table. The reset below moves that end to entry 0.
  EXPECT_EQ(ExStateTable[2].pointer, nullptr);
  ResetExState(PreSave, PostSave);
  EXPECT_EQ(SFEXINDEX, 0);
  EXPECT_EQ(ExStateTable[0].pointer, nullptr);
  EXPECT_EQ(PreSaveHook, PreSave);
  EXPECT_EQ(PostSaveHook, PostSave);
  ResetExState(nullptr, nullptr);
}

// The table takes 63 entries and keeps index 63 as its null end. OVER and MORE are both dropped,
// and the last accepted entry, index 62, stays as it was.
TEST_F(CoreTest, RegistryDropsThe64thEntryWithOneMessage) {
  ResetExState(nullptr, nullptr);
  static uint8_t vars[70];
  for (int i = 0; i < 63; i++) AddExState(&vars[i], 1, 0, "V");
  EXPECT_EQ(SFEXINDEX, 63);
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
  AddExState(&vars[63], 1, 0, "OVER");
  AddExState(&vars[64], 1, 0, "MORE");
  EXPECT_EQ(SFEXINDEX, 63);
  EXPECT_EQ(ExStateTable[62].pointer, &vars[62]);
  EXPECT_EQ(ExStateTable[63].pointer, nullptr);
  // Once per process: another test may have hit it first.
  EXPECT_LE(driver_double::ErrorBoxes.size(), 1u);
  if (!driver_double::ErrorBoxes.empty()) {
    EXPECT_EQ(driver_double::ErrorBoxes[0],
              "Error in AddExState: SFEXINDEX overflow.\nSomebody made SFMDATA_SIZE too small.");
  }
  ResetExState(nullptr, nullptr);
}

// ---- Autofire --------------------------------------------------------------------------------

TEST_F(CoreTest, AutofirePatterns) {
  struct Case {
    int32_t on, off, period;
    int32_t pressed[8];
  };
  // Two on and three off give a period of 5 with entries 0 and 1 pressed. Ten on and five off
  // exceed the eight entries, so all eight are pressed and the period is 8. Zero and zero still
  // give a period of 2, with nothing pressed.
  const Case cases[] = {
      {1, 1, 2, {1, 0, 0, 0, 0, 0, 0, 0}},
      {0, 0, 2, {0, 0, 0, 0, 0, 0, 0, 0}},
      {10, 5, 8, {1, 1, 1, 1, 1, 1, 1, 1}},
      {2, 3, 5, {1, 1, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SetAutofirePattern(c.on, c.off);
    EXPECT_EQ(AutofirePeriod, c.period) << c.on << "," << c.off;
    for (int i = 0; i < 8; i++) EXPECT_EQ(AutofirePattern[i], c.pressed[i]) << c.on << "," << c.off;
  }
  // 3 is accepted; 9 and -1 are out of range and are ignored, not clamped or wrapped.
  SetAutofireOffset(3);
  SetAutofireOffset(9);
  SetAutofireOffset(-1);
  EXPECT_EQ(AutofireOffset, 3);
  SetAutofireOffset(0);
}

// With one step on, one off and no offset, an even counter lands on the pressed entry and an odd
// one on the released entry. The counter's start is not set here, so the check follows its parity,
// not a fixed sequence.
TEST_F(CoreTest, AutofirePressesOnEvenSteps) {
  SetAutofirePattern(1, 1);
  SetAutofireOffset(0);
  for (int i = 0; i < 4; i++) {
    StepAutofire();
    EXPECT_EQ(AutofireOn, AutofireCounter % 2 == 0 ? 1 : 0);
  }
  // The counter wraps from 839 to 0. A cycle of 840 steps divides evenly by every period from 1 to
  // 8, so the wrap does not break a pattern's rhythm.
  AutofireCounter = 839;
  StepAutofire();
  EXPECT_EQ(AutofireCounter, 0);
}

// ---- Shared blocks ---------------------------------------------------------------------------

TEST(SharedMemory, HeapBlockIsZeroedAndReleased) {
  SharedBlock block;
  uint8_t* data = CreateHeapBlock(&block, 4096);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(block.kind, SHARED_HEAP);
  // ASSERT stops at the first nonzero byte, where EXPECT could report thousands.
  for (uint32_t i = 0; i < 4096; i++) ASSERT_EQ(data[i], 0);
  ReleaseSharedBlock(&block);
  EXPECT_EQ(block.kind, SHARED_NONE);
  EXPECT_EQ(block.data, nullptr);
  ReleaseSharedBlock(&block);  // an empty record is left alone
}

}  // namespace
