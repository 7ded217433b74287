// The ten slots: scanning, saving through a temporary file, loading, selection.
#include "core/cartridge/file_paths.h"
#include "core/cheats/game_genie.h"
#include "core/ppu/video.h"
#include "state_fixture.h"

using namespace state_test;

namespace {
// MakeFilePath hands back a buffer that is released here with FreeMemory, so the text is copied
// out first. A null result becomes an empty path, and backslashes become forward slashes.
std::string SlotPath(int32_t slot) {
  char* corePath = MakeFilePath(PATH_STATE, slot, nullptr);
  std::string p = corePath ? corePath : "";
  FreeMemory(corePath);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// remove_all is used because one test puts a directory at a ".tmp" path, and its error-code form
// lets missing files pass without throwing.
void RemoveSlotFiles() {
  std::error_code ec;
  for (int32_t i = 0; i < kStateSlotCount; i++) {
    std::filesystem::remove_all(SlotPath(i), ec);
    std::filesystem::remove_all(SlotPath(i) + ".tmp", ec);
  }
}
}  // namespace

class SlotTest : public StateTest {
 protected:
  // The files are deleted before the scan, so each test starts with every SlotUsed mark at 0 and
  // slot 1 selected.
  void SetUp() override {
    StateTest::SetUp();
    RemoveSlotFiles();
    ScanStateSlots();
  }
  // GameGenieState is a global that one test sets to 1; left set, it would make saves and loads in
  // later tests be refused.
  void TearDown() override {
    GameGenieState = 0;
    RemoveSlotFiles();
    StateTest::TearDown();
  }
};

TEST_F(SlotTest, ScanMarksTheSlotsWithFilesAndSelectsSlot1) {
  // Three bytes are no complete state image, so the mark depends on the file being there and not
  // on its content.
  ASSERT_TRUE(WriteBytes(SlotPath(3), {'Z', 'L', 'S'}));
  // These values differ from the expected 1 and 0, so the checks below show that the scan itself
  // resets them.
  SelectedSlot = 7;
  SlotDisplayTimer = 50;
  ScanStateSlots();
  for (int32_t i = 0; i < kStateSlotCount; i++) EXPECT_EQ(SlotUsed[i], i == 3 ? 1 : 0) << i;
  EXPECT_EQ(SelectedSlot, 1);
  EXPECT_EQ(SlotDisplayTimer, 0);
}

// A null name means the selected slot. Saves are made after 20 and 40 frames, and the machine is
// at frame 60 when the first load must bring back frame 40.
TEST_F(SlotTest, SaveAndLoadTheSelectedSlot) {
  SelectStateSlot(4, 0);
  rom_harness::RunFrames(20);
  uint64_t ram = rom_harness::RamHash();
  EXPECT_EQ(SaveState(nullptr), 1);
  EXPECT_STREQ(MessageText, "State 4 saved.");
  EXPECT_EQ(SlotUsed[4], 1);
  EXPECT_FALSE(FileExists(SlotPath(4) + ".tmp"));
  // A second save replaces the file (on Windows too, where rename() would not).
  Bytes first = test_roms::ReadFile(SlotPath(4));
  rom_harness::RunFrames(20);
  uint64_t later = rom_harness::RamHash();
  EXPECT_EQ(SaveState(nullptr), 1);
  EXPECT_NE(test_roms::ReadFile(SlotPath(4)), first);
  rom_harness::RunFrames(20);
  EXPECT_EQ(LoadState(nullptr), 1);
  EXPECT_EQ(rom_harness::RamHash(), later);
  // Putting the first save's bytes back shows they are still a complete image: the load must
  // return to frame 20.
  ASSERT_TRUE(WriteBytes(SlotPath(4), first));
  EXPECT_EQ(LoadState(nullptr), 1);
  EXPECT_STREQ(MessageText, "State 4 loaded.");
  EXPECT_EQ(StateLoadFailed, 0);
  EXPECT_EQ(rom_harness::RamHash(), ram);
}

TEST_F(SlotTest, FailedSaveKeepsTheOldSlotFile) {
  SelectStateSlot(2, 0);
  ASSERT_EQ(SaveStateSlot(nullptr), 1);
  Bytes old = test_roms::ReadFile(SlotPath(2));
  ASSERT_FALSE(old.empty());
  // The temporary file cannot be made: the save fails and the slot file is untouched.
  std::filesystem::create_directories(SlotPath(2) + ".tmp");
  // The machine moves on from the saved state, so a slot file overwritten by the failing save
  // would no longer equal the old bytes.
  rom_harness::RunFrames(5);
  EXPECT_EQ(SaveStateSlot(nullptr), 0);
  EXPECT_STREQ(MessageText, "State 2 save error.");
  EXPECT_EQ(test_roms::ReadFile(SlotPath(2)), old);

  // A refused save on the Game Genie screen writes nothing either.
  SelectStateSlot(5, 0);
  GameGenieState = 1;
  EXPECT_EQ(SaveStateSlot(nullptr), 0);
  EXPECT_STREQ(MessageText, "Cannot save ZLS in GG screen.");
  EXPECT_EQ(LoadStateSlot(nullptr), 0);
  EXPECT_STREQ(MessageText, "Cannot load ZLS in GG screen.");
  EXPECT_FALSE(FileExists(SlotPath(5)));
  EXPECT_EQ(SlotUsed[5], 0);
}

TEST_F(SlotTest, MissingFileFailsAndClearsOnlyASlotMark) {
  SelectStateSlot(6, 0);
  SlotUsed[6] = 1;  // the file vanished since the scan
  EXPECT_EQ(LoadState(nullptr), 0);
  EXPECT_STREQ(MessageText, "State 6 load error.");
  EXPECT_EQ(StateLoadFailed, 1);
  EXPECT_EQ(SlotUsed[6], 0);

  // The failed load above cleared the mark, so it is set again before trying a named file.
  SlotUsed[6] = 1;
  EXPECT_EQ(LoadStateSlot(PathIn("no-such-file.zls").c_str()), 0);
  EXPECT_EQ(SlotUsed[6], 1);  // a named file says nothing about the slot
}

TEST_F(SlotTest, NamedFilesLeaveTheSlotsAlone) {
  // Slot 8 has no file, so a mark of 1 later on could only come from the named save or load.
  SelectStateSlot(8, 0);
  std::string named = PathIn("chosen.zls");
  EXPECT_EQ(SaveStateSlot(named.c_str()), 1);
  EXPECT_TRUE(FileExists(named));
  EXPECT_EQ(SlotUsed[8], 0);
  EXPECT_EQ(LoadStateSlot(named.c_str()), 1);
  EXPECT_EQ(SlotUsed[8], 0);
  // A broken file fails the load and is reported as such.
  ASSERT_TRUE(WriteBytes(named, {'Z', 'L', 'S', 0xFF, 50, 0, 0, 0}));
  // The file ends after 8 bytes, half of the 16-byte header that StateImage builds. The message
  // still carries the selected slot's number although a name was given.
  EXPECT_EQ(LoadState(named.c_str()), 0);
  EXPECT_STREQ(MessageText, "Error(s) reading state 8!");
  EXPECT_EQ(StateLoadFailed, 1);
}

TEST_F(SlotTest, SelectionAndCycling) {
  // With 1 as second argument the call also starts the 180-frame display. It returns 1, the slot
  // selected before the call, not the new slot 0.
  EXPECT_EQ(SelectStateSlot(0, 1), 1);
  EXPECT_EQ(SelectedSlot, 0);
  EXPECT_EQ(SlotDisplayTimer, 180);
  EXPECT_STREQ(MessageText, "-select state-");
  // Cycling wraps at both ends: 0 - 1 gives 9, and 9 + 1 gives 0.
  CycleStateSlot(-1);
  EXPECT_EQ(SelectedSlot, 9);
  CycleStateSlot(1);
  EXPECT_EQ(SelectedSlot, 0);
  CycleStateSlot(1);
  EXPECT_EQ(SelectedSlot, 1);
  EXPECT_EQ(SelectStateSlot(10, 1), 1);  // not a slot: nothing changes
  EXPECT_EQ(SelectedSlot, 1);
  std::vector<uint8_t> frame(kFrameBufferSize, 0);
  DrawStateSlotDisplay(frame.data());
  EXPECT_EQ(SlotDisplayTimer, 179);
  EXPECT_NE(frame, std::vector<uint8_t>(kFrameBufferSize, 0));  // the boxes are drawn
  // Slot -1 takes the display down at once and keeps the selection.
  EXPECT_EQ(SelectStateSlot(-1, 1), 1);
  EXPECT_EQ(SlotDisplayTimer, 0);
  EXPECT_EQ(SelectedSlot, 1);
}
