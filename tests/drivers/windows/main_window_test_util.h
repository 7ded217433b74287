// The main window the main-window tests drive: made once per suite (every window made and
// destroyed under Wine without a window manager costs about two seconds), with the settings,
// recent lists and menu state reset before each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/machine/machine.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/resources/resource.h"

class WindowsGuiMainWindow : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    if (MainWindow) DestroyMainWindow();  // its WM_DESTROY asks for the exit
    ExitRequested = 0;
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ResetSettings();
    ModuleInstance = GetModuleHandleA(nullptr);
    ExitRequested = 0;
    MenuHidden = 0;
    SetScanlineRanges(FirstLineNtsc, LastLineNtsc, FirstLinePal, LastLinePal);
    RefreshDrawnLines();
    if (!MainWindow) {
      ASSERT_EQ(CreateMainWindow(), 1);
    }
    ASSERT_NE(MainMenu, nullptr);
    SetMenu(MainWindow, MainMenu);
    RebuildRecentMenu(RecentFilesMenu, RecentFiles, IDM_RECENT, IDM_RECENT_FILE_FIRST);
    EnableGameMenuItems(0);
    PlaceMainWindow();
  }
  void TearDown() override {
    if (LoadedGame) {
      CloseGame();
      LoadedGame = nullptr;
    }
    ExitRequested = 0;
    MenuHidden = 0;
    ResetSettings();
  }
  static bool Grey(UINT id) { return (GetMenuState(MainMenu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
  static bool Checked(UINT id) { return (GetMenuState(MainMenu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  static void Command(UINT id) { SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
};
