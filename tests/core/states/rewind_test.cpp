// The rewind ring: a state every 256 frames into the next of four slots, and the command
// that steps back through them.
#include "core/cartridge/file_paths.h"
#include "core/cheats/game_genie.h"
#include "cpu/cpu.h"
#include "state_fixture.h"

using namespace state_test;

class RewindTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    RewindEnabled = 1;
  }
  void TearDown() override {
    GameGenieState = 0;
    StateTest::TearDown();
  }
  // Runs until the next ring save and returns the processor's cycle count at it.
  uint64_t RunToNextSave() {
    rom_harness::RunFrames(255 - RewindFrameCount);  // the next frame saves before it runs
    uint64_t at = CpuTimestampBase;
    rom_harness::RunFrames(1);
    EXPECT_EQ(RewindFrameCount, 0);
    return at;
  }
};

TEST_F(RewindTest, NothingToRewindRightAfterALoad) {
  uint64_t before = CpuTimestampBase;
  CmdRewind();
  EXPECT_EQ(CpuTimestampBase, before);
  for (int32_t valid : RewindValid) EXPECT_EQ(valid, 0);
}

TEST_F(RewindTest, StepsBackThroughFourSlotsAndWrapsToTheNewest) {
  RewindFrameCount = 100;
  uint64_t savedAt[4] = {};
  int32_t first = (RewindSlot + 1) & 3;
  for (int i = 0; i < 4; i++) {
    uint64_t at = RunToNextSave();
    ASSERT_EQ(RewindSlot, (first + i) & 3);
    ASSERT_EQ(RewindValid[RewindSlot], 1);
    savedAt[RewindSlot] = at;
  }
  int32_t s = RewindSlot;
  rom_harness::RunFrames(40);
  const int32_t expected[] = {s, (s + 3) & 3, (s + 2) & 3, (s + 1) & 3, s};
  for (int32_t slot : expected) {
    CmdRewind();
    EXPECT_EQ(CpuTimestampBase, savedAt[slot]) << "slot " << slot;
    EXPECT_EQ(RewindFrameCount, 0);
  }
}

TEST_F(RewindTest, OneValidSlotIsReloadedEachTime) {
  RewindFrameCount = 200;
  uint64_t at = RunToNextSave();
  rom_harness::RunFrames(10);
  CmdRewind();
  EXPECT_EQ(CpuTimestampBase, at);
  rom_harness::RunFrames(10);
  CmdRewind();
  EXPECT_EQ(CpuTimestampBase, at);
}

TEST_F(RewindTest, RefusedSaveLeavesItsSlotInvalid) {
  RewindFrameCount = 250;
  RunToNextSave();
  int32_t good = RewindSlot;
  // The next ring slot's file holds an older state (here: of the slot saved above).
  char* corePath = MakeFilePath(PATH_REWIND_STATE, (good + 1) & 3, nullptr);
  std::string next = corePath;
  FreeMemory(corePath);
  for (char& c : next)
    if (c == '\\') c = '/';
  char* goodPath = MakeFilePath(PATH_REWIND_STATE, good, nullptr);
  std::string goodFile = goodPath;
  FreeMemory(goodPath);
  for (char& c : goodFile)
    if (c == '\\') c = '/';
  ASSERT_TRUE(WriteBytes(next, test_roms::ReadFile(goodFile)));

  GameGenieState = 1;  // saving is refused on the code screen
  RunToNextSave();
  GameGenieState = 0;
  EXPECT_EQ(RewindSlot, (good + 1) & 3);
  EXPECT_EQ(RewindValid[RewindSlot], 0);
  uint64_t before = CpuTimestampBase;
  CmdRewind();  // the stale file is not loaded
  EXPECT_EQ(CpuTimestampBase, before);
}
