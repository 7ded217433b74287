// The main window procedure: a dropped file opens the game, keys that must not open the
// menu, the mouse position in frame pixels, the window's size.
#ifdef _WIN32
// clang-format off
#include "main_window_test_util.h"  // <windows.h> before the shell headers
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/machine/machine.h"
#include "core/ppu/video.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/resources/resource.h"

namespace {

// Sees every message before the window procedure; keeps the menu's own loop from starting.
WNDPROC Original;
std::vector<WPARAM> SysCommands;
LRESULT CALLBACK Spy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) {
    SysCommands.push_back(wParam);
    return 0;
  }
  return CallWindowProcA(Original, window, message, wParam, lParam);
}

class WindowsGuiMainWindowMessages : public WindowsGuiMainWindow {
 protected:
  void SetUp() override {
    WindowsGuiMainWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SysCommands.clear();
    Original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(MainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Spy)));
  }
  void TearDown() override {
    if (MainWindow && Original)
      SetWindowLongPtrA(MainWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Original));
    Original = nullptr;
    WindowsGuiMainWindow::TearDown();
  }
  // A key pressed and let go as the system would send it (Alt held: context bit 29).
  static LRESULT PressSysKey(WPARAM key, bool altDown) {
    const LPARAM down = 1 | (altDown ? (1 << 29) : 0);
    LRESULT result = SendMessageA(MainWindow, WM_SYSKEYDOWN, key, down);
    SendMessageA(MainWindow, WM_SYSKEYUP, key, down | (1u << 30) | (1u << 31));
    return result;
  }
};

std::string WriteTinyGame() {
  char dir[MAX_PATH];
  GetTempPathA(sizeof(dir), dir);
  std::string path = std::string(dir) + "zelvar-drop-" + std::to_string(GetCurrentProcessId()) + ".nes";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "";
  const unsigned char header[16] = {'N', 'E', 'S', 0x1A, 2, 1};
  std::fwrite(header, 1, sizeof(header), file);
  std::vector<unsigned char> body(32768 + 8192, 0xEA);
  body[0x7FFC] = 0x00;  // reset vector 0x8000
  body[0x7FFD] = 0x80;
  std::fwrite(body.data(), 1, body.size(), file);
  std::fclose(file);
  return path;
}

HDROP MakeDrop(const std::string& path) {
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + path.size() + 2);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = FALSE;
  std::memcpy(reinterpret_cast<char*>(drop + 1), path.c_str(), path.size() + 1);
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

TEST_F(WindowsGuiMainWindowMessages, DroppedFileOpensTheGame) {
  if (!XBuf) {
    ASSERT_EQ(InitCore(), 1);  // the game needs the core's memory and frame buffers
  }
  std::string path = WriteTinyGame();
  ASSERT_FALSE(path.empty());
  SendMessageA(MainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(path)), 0);
  ASSERT_NE(LoadedGame, nullptr);
  EXPECT_EQ(LoadedGame, CurrentGame);
  EXPECT_STREQ(GamePath, path.c_str());
  ASSERT_NE(RecentFiles[0], nullptr);
  EXPECT_STREQ(RecentFiles[0], path.c_str());
  EXPECT_FALSE(Grey(IDM_CLOSE));
  Command(IDM_CLOSE);
  EXPECT_EQ(LoadedGame, nullptr);
  EXPECT_TRUE(Grey(IDM_CLOSE));
  std::remove(path.c_str());
}

TEST_F(WindowsGuiMainWindowMessages, F10NeverOpensTheMenuAltOnlyWithTheMenuShown) {
  EXPECT_EQ(PressSysKey(VK_F10, false), 0);
  EXPECT_TRUE(SysCommands.empty());
  PressSysKey(VK_MENU, true);  // menu shown, windowed: the default handling opens it
  EXPECT_EQ(SysCommands.size(), 1u);
  SysCommands.clear();
  MenuHidden = 1;
  EXPECT_EQ(PressSysKey(VK_MENU, true), 0);
  EXPECT_TRUE(SysCommands.empty());
  MenuHidden = 0;
  FullScreen = 1;
  EXPECT_EQ(PressSysKey(VK_MENU, true), 0);
  EXPECT_TRUE(SysCommands.empty());
  FullScreen = 0;
}

TEST_F(WindowsGuiMainWindowMessages, KeyMenuIsRefusedWithEnterAHiddenMenuOrFullScreen) {
  // Straight to the window procedure: these return before the menu loop would start.
  EXPECT_EQ(MainWindowProc(MainWindow, WM_SYSCOMMAND, SC_KEYMENU, VK_RETURN), 0);
  MenuHidden = 1;
  EXPECT_EQ(MainWindowProc(MainWindow, WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
  MenuHidden = 0;
}

TEST_F(WindowsGuiMainWindowMessages, MousePositionInFramePixels) {
  SendMessageA(MainWindow, WM_MOUSEMOVE, 0, MAKELPARAM(20, 30));
  SendMessageA(MainWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
  int32_t out[3] = {};
  GetMouseFramePosition(out);
  EXPECT_EQ(out[0], 20);
  EXPECT_EQ(out[1], 30 + DrawnFirstLine);
  EXPECT_EQ(out[2], 1);
  SendMessageA(MainWindow, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(20, 30));
  GetMouseFramePosition(out);
  EXPECT_EQ(out[2], 0);  // both buttons
  SendMessageA(MainWindow, WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(20, 30));
  GetMouseFramePosition(out);
  EXPECT_EQ(out[2], 2);
}

TEST_F(WindowsGuiMainWindowMessages, ClientAreaFollowsTheScaleFactors) {
  RECT client;
  GetClientRect(MainWindow, &client);
  EXPECT_EQ(client.right, 256);
  EXPECT_EQ(client.bottom, DrawnLineCount);
  WindowScaleX = 2;
  WindowScaleY = 1.5;
  PlaceMainWindow();
  GetClientRect(MainWindow, &client);
  EXPECT_EQ(client.right, 512);
  EXPECT_EQ(client.bottom, DrawnLineCount * 3 / 2);
}

}  // namespace
#endif
