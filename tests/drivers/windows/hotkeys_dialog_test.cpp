// The hotkey dialogs under Wine: a key pressed through the X server (xdotool) while the
// capture dialog is open lands in the activated row of the list; every way the capture ends
// leaves its pacing thread joined; Cancel on the list undoes its changes; the filter lists
// conflicts. The dialogs are modal, so a thread timer, dispatched by their message loops,
// drives them step by step.
#ifdef _WIN32
#include <gtest/gtest.h>

// clang-format off
#include "drivers/windows/app/frontend.h"
#include <commctrl.h>
// clang-format on

#include <cstdlib>
#include <string>

#include "drivers/common/input/hotkeys.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/input/hotkeys.h"
#include "drivers/windows/input/input.h"
#include "drivers/windows/resources/resource.h"
#include "support/driver_double.h"
#include "xdotool.h"

namespace {

constexpr int32_t kPowerCommand = 0;
constexpr int32_t kScanX = 45;
constexpr int kTimeoutTicks = 400;  // 20 s of 50 ms ticks

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

struct Found {
  const char* title;
  HWND window;
};
BOOL CALLBACK MatchTitle(HWND window, LPARAM parameter) {
  auto* found = reinterpret_cast<Found*>(parameter);
  char title[64] = {};
  GetWindowTextA(window, title, sizeof(title));
  if (std::string(title) == found->title && IsWindowVisible(window)) {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}
// A dialog of this thread by its caption, or null.
HWND DialogTitled(const char* title) {
  Found found = {title, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), MatchTitle, LPARAM(&found));
  return found.window;
}

void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

std::string Cell(HWND list, int row, int column) {
  char text[96] = {};
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof(text);
  SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), LPARAM(&item));
  return text;
}

// The running script: one step function called every 50 ms from inside the dialogs' loops.
struct Script {
  int step = 0;
  int ticks = 0;
  bool timedOut = false;
  int32_t threadsWhileOpen = -1;
  int32_t threadsAfterCapture = -1;
  std::string rowText;
  int listed = -1;
  int32_t powerAfterDefaults = -1;
  int32_t (*run)(Script&) = nullptr;  // returns 1 when finished
};
Script* Running;
NMITEMACTIVATE Activation;

VOID CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  Script& s = *Running;
  if (s.step < 0) return;
  if (++s.ticks > kTimeoutTicks) {
    // Close whatever is open so the test can report instead of hanging.
    s.timedOut = true;
    s.step = -1;
    if (HWND capture = DialogTitled("Enter New Input")) Click(capture, IDC_NEWINPUT_CANCEL);
    if (HWND list = DialogTitled("Hotkeys")) Click(list, IDCANCEL);
    return;
  }
  if (s.run(s)) s.step = -1;
}

class WindowsGuiHotkeys : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    driver_double::Reset();
    ResetSettings();
    ClearKeyArrays();
    InitCommonControls();
    ModuleInstance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.hInstance = ModuleInstance;
    windowClass.lpszClassName = "ZelvarHotkeyTestWindow";
    RegisterClassA(&windowClass);
    window = CreateWindowA("ZelvarHotkeyTestWindow", "ZelvarHotkeyTest", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                           40, 320, 240, nullptr, nullptr, ModuleInstance, nullptr);
    ASSERT_NE(window, nullptr);
    MainWindow = window;
    ASSERT_EQ(CreateInputSystem(), 1);
    ASSERT_EQ(CreateKeyboard(), 1);
  }
  void TearDown() override {
    if (timer) KillTimer(nullptr, timer);
    Running = nullptr;
    ShutdownInput();
    if (window) DestroyWindow(window);
    MainWindow = nullptr;
    ClearKeyArrays();
    ResetSettings();
    driver_double::Reset();
  }
  void Start(Script& script) {
    Running = &script;
    timer = SetTimer(nullptr, 0, 50, ScriptTick);
    ASSERT_NE(timer, 0u);
  }
  HWND window = nullptr;
  UINT_PTR timer = 0;
};

// Activates the Power row, types X into the capture dialog, then presses OK.
int32_t CaptureIntoPowerRow(Script& s) {
  switch (s.step) {
    case 0: {
      HWND dialog = DialogTitled("Hotkeys");
      if (!dialog) return 0;
      HWND list = GetDlgItem(dialog, IDC_MAPINPUT_LIST);
      LVITEMA state = {};
      state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageA(list, LVM_SETITEMSTATE, 0, LPARAM(&state));
      Activation = {};
      Activation.hdr.hwndFrom = list;
      Activation.hdr.idFrom = IDC_MAPINPUT_LIST;
      Activation.hdr.code = LVN_ITEMACTIVATE;
      Activation.iItem = 0;  // "Power", the first row with no filter
      PostMessageA(dialog, WM_NOTIFY, IDC_MAPINPUT_LIST, LPARAM(&Activation));
      s.step = 1;
      return 0;
    }
    case 1:
      if (!DialogTitled("Enter New Input")) return 0;
      s.threadsWhileOpen = HotkeyCaptureThreadsRunning();
      // Held for 300 ms: the capture reads the keyboard every 20 ms.
      StartXdotool(
          "search --sync --limit 1 --name \"^Enter New Input$\" windowfocus --sync keydown x sleep 0.3 keyup "
          "x");
      s.step = 2;
      return 0;
    case 2: {
      if (DialogTitled("Enter New Input")) return 0;
      s.threadsAfterCapture = HotkeyCaptureThreadsRunning();
      HWND dialog = DialogTitled("Hotkeys");
      if (!dialog) return 1;
      s.rowText = Cell(GetDlgItem(dialog, IDC_MAPINPUT_LIST), 0, 2);
      Click(dialog, IDOK);
      return 1;
    }
  }
  return 1;
}

TEST_F(WindowsGuiHotkeys, KeyPressLandsInTheActivatedRowAndTheThreadIsJoined) {
  SetDefaultHotkeys();
  Script script;
  script.run = CaptureIntoPowerRow;
  Start(script);
  ShowMapHotkeys();
  EXPECT_FALSE(script.timedOut) << "stopped at step " << script.step;
  EXPECT_EQ(script.threadsWhileOpen, 1);
  EXPECT_EQ(script.threadsAfterCapture, 0) << "the capture ended with its pacing thread running";
  EXPECT_EQ(script.rowText, "X");
  EXPECT_EQ(ZELVD_CommandMapping[kPowerCommand], kScanX);
  EXPECT_EQ(ZELVD_CommandMapping[1], 0xC0013) << "other rows keep their keys";
  EXPECT_EQ(HotkeyCaptureThreadsRunning(), 0);
}

// The capture closed by one of its buttons or the close box as soon as it is open.
struct CloseCase {
  const char* how;
  int button;  // 0: WM_CLOSE
  int32_t result;
};
const CloseCase* Closing;
int32_t CloseCapture(Script& s) {
  HWND dialog = DialogTitled("Enter New Input");
  if (!dialog) return 0;
  s.threadsWhileOpen = HotkeyCaptureThreadsRunning();
  if (Closing->button)
    Click(dialog, Closing->button);
  else
    PostMessageA(dialog, WM_CLOSE, 0, 0);
  return 1;
}

TEST_F(WindowsGuiHotkeys, ClearCancelAndCloseEndTheCaptureWithTheThreadJoined) {
  const CloseCase cases[] = {
      {"Clear", IDC_NEWINPUT_CLEAR, -1}, {"Cancel", IDC_NEWINPUT_CANCEL, 0}, {"close box", 0, 0}};
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.how);
    Closing = &c;
    Script script;
    script.run = CloseCapture;
    Start(script);
    EXPECT_EQ(CaptureHotkey(window), c.result);
    KillTimer(nullptr, timer);
    timer = 0;
    EXPECT_FALSE(script.timedOut);
    EXPECT_EQ(script.threadsWhileOpen, 1);
    EXPECT_EQ(HotkeyCaptureThreadsRunning(), 0);
  }
}

// Lists the conflicts, restores the defaults, then cancels.
int32_t ConflictsThenDefaultsThenCancel(Script& s) {
  HWND dialog = DialogTitled("Hotkeys");
  if (!dialog) return 0;
  HWND list = GetDlgItem(dialog, IDC_MAPINPUT_LIST);
  SendDlgItemMessageA(dialog, IDC_MAPINPUT_FILTER, CB_SETCURSEL, kHotkeyFilterConflicts, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_MAPINPUT_FILTER, CBN_SELCHANGE),
               LPARAM(GetDlgItem(dialog, IDC_MAPINPUT_FILTER)));
  s.listed = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  s.rowText = Cell(list, 0, 1) + "|" + Cell(list, 1, 1) + "|" + Cell(list, 1, 2);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_MAPINPUT_DEFAULTS, BN_CLICKED),
               LPARAM(GetDlgItem(dialog, IDC_MAPINPUT_DEFAULTS)));
  s.powerAfterDefaults = ZELVD_CommandMapping[kPowerCommand];
  Click(dialog, IDCANCEL);
  return 1;
}

TEST_F(WindowsGuiHotkeys, ConflictsListedAndCancelUndoesTheChanges) {
  SetDefaultHotkeys();
  ZELVD_CommandMapping[kPowerCommand] = 0xC0013;  // Reset's keys too
  Script script;
  script.run = ConflictsThenDefaultsThenCancel;
  Start(script);
  ShowMapHotkeys();
  EXPECT_FALSE(script.timedOut);
  EXPECT_EQ(script.listed, 2);
  EXPECT_EQ(script.rowText, "Power|Reset|Ctrl + R");
  EXPECT_EQ(script.powerAfterDefaults, 0) << "Restore Defaults unbinds Power";
  EXPECT_EQ(ZELVD_CommandMapping[kPowerCommand], 0xC0013) << "Cancel puts the values back";
}

}  // namespace
#endif  // _WIN32
