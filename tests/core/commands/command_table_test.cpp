// The emulator command table as the hotkey list shows it, and the dispatcher that calls the
// rows' handlers on key edges only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/machine/commands.h"
#include "core/machine/frame_control.h"

namespace {

// Compares the command table with a list typed by hand, then swaps the rows' handlers for
// recorders and plays key states through PollHotkeyCommands. The dispatcher compares the key
// test's answer for an id with the row's lastState and calls press or release only when the two
// differ. CommandTable is global, so the dispatcher fixture saves it before a test and puts it
// back afterwards. The fake keyboard and the call log are globals as well, because the key test
// and the handlers are plain functions without a context argument.
struct ExpectedRow {
  int id;
  const char* category;
  std::string name;
};

// The list typed out from the command list, rows that come in tens expanded here.
std::vector<ExpectedRow> ExpectedRows() {
  std::vector<ExpectedRow> rows = {
      {0, "Misc.", "Power"},         {1, "Misc.", "Reset"},          {2, "Misc.", "Pause"},
      {3, "Misc.", "Frame Advance"}, {4, "Misc.", "Screenshot"},     {5, "Misc.", "Hide Menu Toggle"},
      {6, "Speed", "Slowest Speed"}, {7, "Speed", "Speed Down"},     {8, "Speed", "Normal Speed"},
      {9, "Speed", "Speed Up"},      {10, "Speed", "Fastest Speed"}, {11, "Speed", "Turbo"},
  };
  // The pattern must hold exactly one %d, which receives 0 to 9. Starting at 12 this fills ids 12
  // to 21, so the next row pushed has to be 22: the list is compared by position.
  auto tens = [&rows](int first, const char* category, const char* pattern) {
    for (int n = 0; n < 10; n++) {
      char name[64];
      std::snprintf(name, sizeof name, pattern, n);
      rows.push_back({first + n, category, name});
    }
  };
  tens(12, "State", "Savestate Slot %d");
  rows.push_back({22, "State", "Next Savestate Slot"});
  rows.push_back({23, "State", "Previous Savestate Slot"});
  rows.push_back({24, "State", "Save State"});
  rows.push_back({25, "State", "Save State As..."});
  tens(26, "State", "Save State to Slot %d");
  rows.push_back({36, "State", "Load State"});
  rows.push_back({37, "State", "Load State From..."});
  tens(38, "State", "Load State from Slot %d");
  std::vector<ExpectedRow> rest = {
      {48, "Movie", "Record Movie To..."},
      {49, "Movie", "Replay Movie From..."},
      {50, "Movie", "Stop Movie"},
      {51, "Movie", "Toggle Read-Only"},
      {52, "Movie", "Movie Frame Display Toggle"},
      {53, "Misc.", "Toggle Input Display"},
      {54, "Misc.", "Toggle Status Icon"},
      {55, "Sound", "Sound Mute Toggle"},
      {56, "Sound", "Sound Volume Up"},
      {57, "Sound", "Sound Volume Down"},
      {58, "Sound", "Sound Volume Normal"},
      {59, "AVI", "Record AVI As..."},
      {60, "AVI", "Stop AVI"},
      {61, "FDS", "Eject or Insert FDS Disk"},
      {62, "FDS", "Switch FDS Disk Side"},
      {63, "VS Sys", "Insert Coin"},
  };
  // These rows end at id 63 and must go in before the DIP switch rows, which start at 64.
  rows.insert(rows.end(), rest.begin(), rest.end());
  tens(64, "VS Sys", "Toggle Dipswitch %d");
  rows.push_back({74, "Misc.", "Rewind"});
  rows.push_back({75, "Misc.", "View save slots"});
  return rows;
}

TEST(CommandTable, RowsHaveTheirIdsCategoriesAndNames) {
  const char* const categories[] = {"Misc.", "Speed", "State", "Movie", "Sound", "AVI", "FDS", "VS Sys"};
  for (int c = 0; c < kCommandCategoryCount; c++) EXPECT_STREQ(CommandCategoryNames[c], categories[c]) << c;

  std::vector<ExpectedRow> rows = ExpectedRows();
  // Stops the test on a mismatch, since the loop below indexes the typed list up to kCommandCount
  // and would run past a shorter one.
  ASSERT_EQ(rows.size(), size_t(kCommandCount));
  for (int i = 0; i < kCommandCount; i++) {
    const CommandDescriptor& row = CommandTable[i];
    SCOPED_TRACE(rows[i].name);
    // Checks the typed list itself, so a row missing here is not mistaken for a fault in the
    // table.
    EXPECT_EQ(rows[i].id, i);
    EXPECT_EQ(row.id, i);
    // The category is used as an index just below, so a value out of range has to end the test
    // first.
    ASSERT_GE(row.category, 0);
    ASSERT_LT(row.category, kCommandCategoryCount);
    EXPECT_STREQ(CommandCategoryNames[row.category], rows[i].category);
    // The expected name is a std::string, so the text is compared and not the pointers.
    EXPECT_EQ(row.name, rows[i].name);
    EXPECT_NE(row.press, nullptr);
    // Only Turbo acts when its key is let go.
    EXPECT_EQ(row.release != nullptr, i == 11);
  }
}

// A fake keyboard: which command ids have their key down.
bool KeyDown[kCommandCount];
// The range check keeps an odd id from reading outside KeyDown; such an id counts as a key that is
// up.
int TestKeys(int id) { return (id >= 0 && id < kCommandCount && KeyDown[id]) ? 1 : 0; }

std::vector<std::string> Calls;
// All rows share this recorder, so CurrentCommandId is the only thing that tells them apart. An
// entry with the right number also shows that the dispatcher set it before the call.
void RecordPress() { Calls.push_back("press " + std::to_string(CurrentCommandId)); }
void RecordRelease() { Calls.push_back("release " + std::to_string(CurrentCommandId)); }

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < kCommandCount; i++) {
      // The row is copied before its handlers are replaced; the copy also serves the test that
      // needs the real Pause handler.
      saved_[i] = CommandTable[i];
      CommandTable[i].press = RecordPress;
      CommandTable[i].release = RecordRelease;
      // lastState and KeyDown must both start as up, or the first poll would report an edge that
      // no test made.
      CommandTable[i].lastState = 0;
      KeyDown[i] = false;
    }
    Calls.clear();
  }
  void TearDown() override {
    for (int i = 0; i < kCommandCount; i++) CommandTable[i] = saved_[i];
    // The Pause test works on the real flags, which must not stay set for later tests.
    PauseFlags = 0;
  }
  CommandDescriptor saved_[kCommandCount];
};

TEST_F(DispatcherTest, HeldKeyPressesOnceAndReleasesOnce) {
  KeyDown[11] = true;
  for (int frame = 0; frame < 5; frame++) PollHotkeyCommands(TestKeys);
  // Five polls with the key down leave one entry, because lastState already matches from the
  // second poll on.
  EXPECT_EQ(Calls, std::vector<std::string>{"press 11"});
  KeyDown[11] = false;
  PollHotkeyCommands(TestKeys);
  PollHotkeyCommands(TestKeys);
  EXPECT_EQ(Calls, (std::vector<std::string>{"press 11", "release 11"}));
  // A key pressed again after its release acts again.
  KeyDown[11] = true;
  PollHotkeyCommands(TestKeys);
  EXPECT_EQ(Calls.back(), "press 11");
}

TEST_F(DispatcherTest, EdgesOfOnePollRunInIdOrder) {
  KeyDown[40] = true;
  // Makes key 40 known as held, so that letting it go in the next poll is an edge; its press is
  // then cleared from the log.
  PollHotkeyCommands(TestKeys);
  Calls.clear();
  KeyDown[40] = false;
  KeyDown[75] = true;
  KeyDown[3] = true;
  PollHotkeyCommands(TestKeys);
  // The keys were changed in the order 40, 75, 3, yet the calls follow the ids, with presses and
  // releases mixed.
  EXPECT_EQ(Calls, (std::vector<std::string>{"press 3", "release 40", "press 75"}));
}

// Rows without a handler for an edge, and any non-zero key state, are handled quietly.
int AllDownAsTwo(int) { return 2; }
int AllUp(int) { return 0; }

TEST_F(DispatcherTest, MissingHandlersAndNonBinaryKeyStates) {
  CommandTable[5].press = nullptr;
  CommandTable[5].release = nullptr;
  PollHotkeyCommands(AllDownAsTwo);
  // Row 5 has no handler and is skipped, while the rows after it are still served.
  EXPECT_EQ(Calls.size(), size_t(kCommandCount - 1));
  // The key test answered 2, but 1 is stored. Row 5 is included, so the state is kept up to date
  // even when there is no handler to call.
  for (int i = 0; i < kCommandCount; i++) EXPECT_EQ(CommandTable[i].lastState, 1);
  Calls.clear();
  PollHotkeyCommands(AllUp);
  EXPECT_EQ(Calls.size(), size_t(kCommandCount - 1));
  PollHotkeyCommands(nullptr);  // no key test: nothing happens
  EXPECT_EQ(Calls.size(), size_t(kCommandCount - 1));
}

// The real Pause row: holding its key pauses once, not every frame.
TEST_F(DispatcherTest, HoldingPauseTogglesOnce) {
  // Brings back the real handlers that SetUp replaced. Only key 2 goes down, so no other command
  // runs.
  for (int i = 0; i < kCommandCount; i++) CommandTable[i] = saved_[i];
  PauseFlags = 0;
  KeyDown[2] = true;
  // The number of polls is even on purpose of the check: toggling on each of the four would end
  // unpaused and fail the next line.
  for (int frame = 0; frame < 4; frame++) PollHotkeyCommands(TestKeys);
  EXPECT_EQ(IsPaused(), 1);
  KeyDown[2] = false;
  PollHotkeyCommands(TestKeys);
  KeyDown[2] = true;
  // The release in between was not a toggle, so this second press is the one that ends the pause.
  PollHotkeyCommands(TestKeys);
  EXPECT_EQ(IsPaused(), 0);
}

}  // namespace
