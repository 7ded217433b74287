// A second instance of the program beside a running one (Windows named mappings).
#include <gtest/gtest.h>

#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/machine/shared_memory.h"

namespace {

#ifdef _WIN32
// Plays both instances in one process: the test creates the named blocks first, and InitCore then
// finds the names taken. Game memory and RAM fall back to private heap blocks, while the input
// queue is mapped again so that each side sees the other's writes. The names here must match those
// InitCore uses, or the core would act as the first instance. Without Windows mappings, the three
// blocks are plain heap memory.
TEST(SecondInstance, KeepsItsRamPrivateButSharesTheInputQueue) {
  // The blocks as the first instance made them.
  SharedBlock firstGameMem, firstRam, firstBot;
  ASSERT_NE(CreateSharedBlock(&firstGameMem, "zelv.GameMemBlock", kGameMemBlockSize, 1), nullptr);
  ASSERT_NE(CreateSharedBlock(&firstRam, "zelv.RAM", kRamSize, 1), nullptr);
  auto* firstInput =
      reinterpret_cast<uint32_t*>(CreateSharedBlock(&firstBot, "zelv.BotInput", kBotInputSize, 1));
  ASSERT_NE(firstInput, nullptr);
  ASSERT_EQ(firstBot.kind, SHARED_MAPPING);
  // These marks must neither appear in the core's blocks, which start at 0, nor be overwritten by
  // the 0x33 and 0x44 written there.
  firstGameMem.data[0] = 0x11;
  firstRam.data[0] = 0x22;

  ASSERT_EQ(InitCore(), 1);
  EXPECT_EQ(GameMemShared.kind, SHARED_HEAP);
  EXPECT_EQ(GameMemShared.existed, 1);
  EXPECT_EQ(RamShared.kind, SHARED_HEAP);
  EXPECT_EQ(BotInputShared.kind, SHARED_MAPPING);
  EXPECT_EQ(GameMemBlock[0], 0);
  EXPECT_EQ(RAM[0], 0);
  GameMemBlock[0] = 0x33;
  RAM[0] = 0x44;
  EXPECT_EQ(firstGameMem.data[0], 0x11);
  EXPECT_EQ(firstRam.data[0], 0x22);

  // Each direction uses its own slot, so neither check can pass because of the other's write.
  firstInput[3] = 0x12345678u;
  EXPECT_EQ(BotInput[3], 0x12345678u);
  BotInput[5] = 0xCAFEF00Du;
  EXPECT_EQ(firstInput[5], 0xCAFEF00Du);

  ShutdownCore();
  ReleaseSharedBlock(&firstGameMem);
  ReleaseSharedBlock(&firstRam);
  ReleaseSharedBlock(&firstBot);
}

TEST(SecondInstance, FirstInstanceMapsItsBlocks) {
  ASSERT_EQ(InitCore(), 1);
  // Another process may hold the names; then this one is the second instance.
  if (!GameMemShared.existed) {
    EXPECT_EQ(GameMemShared.kind, SHARED_MAPPING);
    EXPECT_EQ(RamShared.kind, SHARED_MAPPING);
  }
  // The input queue is shared in either role, so this check stands outside the condition.
  EXPECT_EQ(BotInputShared.kind, SHARED_MAPPING);
  ShutdownCore();
  EXPECT_EQ(GameMemShared.kind, SHARED_NONE);
}
#else
TEST(SecondInstance, NativeBlocksArePrivateHeapMemory) {
  ASSERT_EQ(InitCore(), 1);
  EXPECT_EQ(GameMemShared.kind, SHARED_HEAP);
  EXPECT_EQ(RamShared.kind, SHARED_HEAP);
  EXPECT_EQ(BotInputShared.kind, SHARED_HEAP);
  ShutdownCore();
}
#endif

}  // namespace
