// The main window's menu: the items that need a game, the recent files, the check marks and
// the autofire commands, driven through WM_COMMAND as a user's choice would be.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/input/input.h"
#include "core/machine/frame_control.h"
#include "core/ppu/video.h"
#include "drivers/common/input/input_logic.h"
#include "drivers/windows/resources/resource.h"
#include "main_window_test_util.h"
#include "support/driver_double.h"

namespace {

// The tests send menu commands or call the menu functions directly, then compare the grey items,
// check marks and item texts with the globals behind them. A setting written directly needs
// UpdateMenuChecks before its mark is read, while after a command the mark is expected to be right
// already. The settings belong to the whole process, so the check mark and autofire tests put
// theirs back at the end.
std::string RecentItemText(int position) {
  char text[300] = {};
  GetMenuStringA(RecentFilesMenu, position, text, sizeof(text), MF_BYPOSITION);
  return text;
}

// One list serves both directions, so an item that is only enabled or only greyed by
// EnableGameMenuItems shows up.
const UINT kGameItems[] = {101, 111, 110, 200, 201, 204, 203, 141, 142, 143, 151, 152, 300, 40003, 40028};

TEST_F(WindowsGuiMainWindow, GameItemsAreGreyWithoutAGame) {
  for (UINT id : kGameItems) EXPECT_TRUE(Grey(id)) << id;
  EXPECT_FALSE(Grey(IDM_OPEN));
  EXPECT_FALSE(Grey(IDM_EXIT));
  EXPECT_TRUE(Grey(IDM_RECENT));  // no recent file yet
  // The switch is tried by itself; no game is loaded here.
  EnableGameMenuItems(1);
  for (UINT id : kGameItems) EXPECT_FALSE(Grey(id)) << id;
  EnableGameMenuItems(0);
  for (UINT id : kGameItems) EXPECT_TRUE(Grey(id)) << id;
}

TEST_F(WindowsGuiMainWindow, RecentFilesKeepTenAndARepeatMovesToTheTop) {
  // The newest file goes on top, so after eleven additions game11 is at position 0 and game2 at
  // position 9.
  for (int i = 1; i <= 11; i++) AddRecentFile(("C:\\games\\game" + std::to_string(i) + ".nes").c_str());
  EXPECT_FALSE(Grey(IDM_RECENT));
  ASSERT_EQ(GetMenuItemCount(RecentFilesMenu), 10);
  EXPECT_EQ(RecentItemText(0), "&1. C:\\games\\game11.nes");
  // The tenth item takes the digit 0 as its access key, so each of the ten has a single digit.
  EXPECT_EQ(RecentItemText(9), "&0. C:\\games\\game2.nes");  // game1 dropped out
  EXPECT_STREQ(RecentFiles[9], "C:\\games\\game2.nes");
  // The command ids follow the position: 609 belongs to position 9.
  EXPECT_EQ(GetMenuItemID(RecentFilesMenu, 9), 609u);

  // game5 is already listed, so it only moves: the count stays at ten and game2 keeps the last
  // place.
  AddRecentFile("C:\\games\\game5.nes");
  EXPECT_EQ(GetMenuItemCount(RecentFilesMenu), 10);
  EXPECT_EQ(RecentItemText(0), "&1. C:\\games\\game5.nes");
  EXPECT_EQ(RecentItemText(1), "&2. C:\\games\\game11.nes");
  int copies = 0;
  // The entry is tested first because an unused slot may be null.
  for (char* entry : RecentFiles) copies += entry && std::strcmp(entry, "C:\\games\\game5.nes") == 0;
  EXPECT_EQ(copies, 1);
  EXPECT_STREQ(RecentFiles[9], "C:\\games\\game2.nes");

  // Case matters: another spelling is another entry.
  AddRecentFile("C:\\GAMES\\game5.nes");
  EXPECT_STREQ(RecentFiles[1], "C:\\games\\game5.nes");
}

TEST_F(WindowsGuiMainWindow, LongRecentPathsShowTheirLast127Characters) {
  std::string path = "C:\\" + std::string(200, 'd') + "\\end.nes";
  AddRecentFile(path.c_str());
  // The path has 3 + 200 + 8 = 211 characters; the last 127 are 119 times d and then \end.nes.
  EXPECT_EQ(RecentItemText(0), "&1. " + path.substr(path.size() - 127));
  EXPECT_EQ(std::string(RecentFiles[0]), path);  // the list keeps the whole path
}

// A recent path longer than MAX_PATH (dropped files may be) is opened whole, not cut.
TEST_F(WindowsGuiMainWindow, ARecentFileLongerThanMaxPathOpensWhole) {
  // Opening a file needs the core, which is set up here only if XBuf shows that it has not been
  // done yet in this process.
  if (!XBuf) {
    ASSERT_EQ(InitCore(), 1);
  }
  // 3 + 400 + 12 = 415 characters, well over the 260 of MAX_PATH. The file doesn't exist, so the
  // error text reveals the path that was really used.
  std::string path = "C:\\" + std::string(400, 'd') + "\\missing.nes";
  AddRecentFile(path.c_str());
  driver_double::Reset();
  Command(IDM_RECENT_FILE_FIRST);
  EXPECT_EQ(LoadedGame, nullptr);
  ASSERT_FALSE(driver_double::ErrorBoxes.empty());
  EXPECT_EQ(driver_double::ErrorBoxes.back(), "Error opening \"" + path + "\"!");
}

struct CheckCase {
  UINT id;
  // A plain function pointer is enough, as the lambdas below capture nothing.
  void (*set)(int32_t on);
};

const CheckCase kChecks[] = {
    {IDM_GAME_GENIE, [](int32_t on) { GenieSetting = on; }},
    {IDM_PAL, [](int32_t on) { PalSetting = on; }},
    {IDM_STATUS_ICON, [](int32_t on) { StatusIcon = on; }},
    {IDM_RUN_IN_BACKGROUND, [](int32_t on) { EmuOptions = on ? EOPT_RUN_IN_BACKGROUND : 0; }},
    {IDM_EXTERNAL_INPUT, [](int32_t on) { SetBotInputEnabled(on); }},
    {IDM_ALTERNATE_AB, [](int32_t on) { SetAlternateTurbo(on); }},
    {IDM_BACKGROUND_INPUT, [](int32_t on) { EnableBackgroundInput = on; }},
    {IDM_ENABLE_REWIND, [](int32_t on) { RewindEnabled = on; }},
};

TEST_F(WindowsGuiMainWindow, CheckMarksFollowEachSetting) {
  for (const CheckCase& c : kChecks) {
    // With all settings cleared first, exactly one mark may be set after c.set(1). The inner loop
    // compares every item, so a setting that marks a neighbour's item is caught too.
    for (const CheckCase& other : kChecks) other.set(0);
    UpdateMenuChecks();
    EXPECT_FALSE(Checked(c.id)) << c.id;
    c.set(1);
    UpdateMenuChecks();
    for (const CheckCase& other : kChecks)
      EXPECT_EQ(Checked(other.id), other.id == c.id) << c.id << " " << other.id;
  }
  // Leaves the settings off for the tests that follow.
  for (const CheckCase& c : kChecks) c.set(0);
}

TEST_F(WindowsGuiMainWindow, AutofireCommandsSetThePatternAndOffset) {
  // Frames pressed, then frames released. For 40012 that is 2 and 4: a period of 6 and the pattern
  // 1, 1, 0, 0, 0, 0, 0, 0.
  struct Pattern {
    UINT id;
    int on, off;
  };
  const Pattern patterns[] = {{40004, 1, 1}, {40008, 1, 5}, {40009, 2, 1}, {40012, 2, 4}, {40013, 3, 1},
                              {40015, 3, 3}, {40022, 4, 1}, {40023, 4, 2}, {40024, 5, 1}};
  for (const Pattern& p : patterns) {
    Command(p.id);
    EXPECT_EQ(AutofirePeriod, p.on + p.off) << p.id;
    // All eight entries are compared, also those past the period, so nothing may remain from a
    // longer pattern chosen before.
    for (int i = 0; i < 8; i++) EXPECT_EQ(AutofirePattern[i], i < p.on ? 1 : 0) << p.id << " step " << i;
    EXPECT_TRUE(Checked(p.id));
    EXPECT_EQ(AutofirePatternCommand, static_cast<int32_t>(p.id));
  }
  EXPECT_FALSE(Checked(40004));  // one pattern checked at a time
  for (UINT id = 40016; id <= 40021; id++) {
    Command(id);
    // The offset is the distance from the first id: 40016 gives 0 and 40021 gives 5.
    EXPECT_EQ(AutofireOffset, static_cast<int32_t>(id - 40016));
    EXPECT_TRUE(Checked(id));
  }
  EXPECT_FALSE(Checked(40016));
  // Back to one on, one off and offset 0, since the pattern outlives this test.
  Command(40004);
  Command(40016);
}

TEST_F(WindowsGuiMainWindow, BackgroundInputImpliesRunningInTheBackground) {
  // Both start off, so the one command has to switch on the two of them.
  EmuOptions = 0;
  EnableBackgroundInput = 0;
  Command(IDM_BACKGROUND_INPUT);
  EXPECT_EQ(EnableBackgroundInput, 1);
  EXPECT_TRUE(EmuOptions & EOPT_RUN_IN_BACKGROUND);
  EXPECT_TRUE(Checked(IDM_BACKGROUND_INPUT));
  EXPECT_TRUE(Checked(IDM_RUN_IN_BACKGROUND));
  Command(IDM_RUN_IN_BACKGROUND);  // off: background input goes too
  EXPECT_FALSE(EmuOptions & EOPT_RUN_IN_BACKGROUND);
  EXPECT_EQ(EnableBackgroundInput, 0);
  EXPECT_FALSE(Checked(IDM_BACKGROUND_INPUT));
}

TEST_F(WindowsGuiMainWindow, MenuBarHidesOnlyWithAGame) {
  ToggleMenuBar();  // no game: the menu stays
  EXPECT_EQ(MenuHidden, 0);
  EXPECT_EQ(GetMenu(MainWindow), MainMenu);
  LoadedGame = reinterpret_cast<GameDescription*>(&LoadedGame);  // only its presence is read
  ToggleMenuBar();
  EXPECT_EQ(MenuHidden, 1);
  EXPECT_EQ(GetMenu(MainWindow), nullptr);
  // Cleared before the next toggle: hiding the menu needs a game, showing it again does not.
  LoadedGame = nullptr;
  ToggleMenuBar();  // a hidden menu always comes back
  EXPECT_EQ(MenuHidden, 0);
  EXPECT_EQ(GetMenu(MainWindow), MainMenu);
}

}  // namespace
#endif
