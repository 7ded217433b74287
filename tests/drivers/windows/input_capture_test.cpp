// The binding and single-key capture dialogs under Wine, fed with posted key messages (the
// scan code in lParam as the system puts it there) by a thread timer that their own loops
// dispatch. Every way out leaves the owner enabled.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/input/input_dialogs.h"
#include "drivers/windows/resources/resource.h"
#include "support/driver_double.h"

namespace {

constexpr uint16_t kScanX = 45, kScanY = 21, kScanZ = 44, kScanA = 30, kScanEscape = 1;
constexpr uint16_t kScanRight = 0x4D;  // with the extended bit: the arrow key, 0xCD
constexpr int kTimeoutTicks = 200;     // 10 s of 50 ms ticks
constexpr char kTitle[] = "Capture Test";

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A null class name makes the search go by caption alone, so kTitle has to differ from the owner's
// caption. A hidden window counts as not open, which keeps the script from acting before the
// dialog is shown.
HWND FindCapture() {
  HWND window = FindWindowA(nullptr, kTitle);
  return window && IsWindowVisible(window) ? window : nullptr;
}

// Repeat count 1 in the low word, scan code from bit 16, extended flag in bit 24: the right arrow
// becomes 0x014D0001.
LPARAM KeyLParam(uint16_t scan, bool extended) {
  return LPARAM(1 | (uint32_t(scan) << 16) | (extended ? 1u << 24 : 0u));
}

// One key per tick, then, if the dialog is still open two ticks later, what the test asks
// for to close it (or nothing, for the quit message).
struct Script {
  // Scan code and whether the extended bit goes with it.
  std::vector<std::pair<uint16_t, bool>> keys;
  enum Ending { kCloseButton, kCloseBox, kQuit } ending = kCloseButton;
  size_t sent = 0;
  int waited = 0;
  int ticks = 0;
  // Still false after the capture returns without a timeout, this means the dialog ended by
  // itself.
  bool closedByTest = false;
  bool timedOut = false;
  bool ownerDisabledWhileOpen = false;
  bool done = false;
};
// A timer callback gets no user pointer, so the script is reached through this global. It must
// point to a live Script for as long as ticks can be dispatched.
Script* Running;
HWND Owner;

VOID CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  Script& s = *Running;
  if (s.done) return;
  HWND dialog = FindCapture();
  // Counted before the dialog is looked at, so ticks spent waiting for it to open use up the limit
  // as well.
  if (++s.ticks > kTimeoutTicks) {
    s.timedOut = s.done = true;
    if (dialog) PostMessageA(dialog, WM_CLOSE, 0, 0);
    return;
  }
  if (!dialog) return;  // not open yet
  s.ownerDisabledWhileOpen = !IsWindowEnabled(Owner);
  // Posted messages are retrieved ahead of WM_TIMER, so the dialog's loop takes this pair from the
  // queue before the next tick sends another.
  if (s.sent < s.keys.size()) {
    const auto& key = s.keys[s.sent++];
    PostMessageA(dialog, WM_KEYDOWN, 0, KeyLParam(key.first, key.second));
    // Bits 30 and 31 mark a key that was down and is now being released.
    PostMessageA(dialog, WM_KEYUP, 0, KeyLParam(key.first, key.second) | LPARAM(0xC0000000u));
    return;
  }
  // The first idle tick returns here and the second closes the dialog. That gives a dialog that
  // ends on its last key time to disappear first.
  if (++s.waited < 2) return;
  s.closedByTest = s.done = true;
  if (s.ending == Script::kCloseButton) PostMessageA(dialog, WM_COMMAND, IDC_DWB_CLOSE, 0);
  if (s.ending == Script::kCloseBox) PostMessageA(dialog, WM_CLOSE, 0, 0);
  // The callback runs on the thread of the dialog's loop, so the quit message reaches that loop.
  // The 7 is looked for again after the capture.
  if (s.ending == Script::kQuit) PostQuitMessage(7);
}

class WindowsGuiInputCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    driver_double::Reset();
    ResetSettings();
    ModuleInstance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = ModuleInstance;
    windowClass.lpszClassName = "ZelvarCaptureTestOwner";
    // The class stays registered between tests, so later calls fail harmlessly and the window is
    // created from the existing class.
    RegisterClassA(&windowClass);
    Owner = CreateWindowA("ZelvarCaptureTestOwner", "ZelvarCaptureTest", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                          40, 320, 240, nullptr, nullptr, ModuleInstance, nullptr);
    ASSERT_NE(Owner, nullptr);
  }
  void TearDown() override {
    // The timer goes first because its callback dereferences Running. This also runs after a
    // skipped SetUp, hence the checks for zero and null.
    if (timer) KillTimer(nullptr, timer);
    Running = nullptr;
    if (Owner) DestroyWindow(Owner);
    Owner = nullptr;
    ResetSettings();
    driver_double::Reset();
  }
  void Start(Script& script) {
    Running = &script;
    // Without a window the system picks the timer's id, so the returned value is what KillTimer
    // needs.
    timer = SetTimer(nullptr, 0, 50, ScriptTick);
    ASSERT_NE(timer, 0u);
  }
  UINT_PTR timer = 0;
};

// Types stay zero, the value KeysOf expects for keys. The codes must fit the binding's array, as
// nothing here checks.
InputBinding KeyBinding(std::vector<uint16_t> codes) {
  InputBinding b = {};
  for (uint16_t code : codes) b.code[b.count++] = code;
  return b;
}
std::vector<uint16_t> KeysOf(const InputBinding& b) {
  std::vector<uint16_t> keys;
  // The bound of 4 keeps a wrong count from reading past the entries.
  for (uint32_t i = 0; i < b.count && i < 4; i++) {
    EXPECT_EQ(b.type[i], 0) << "entry " << i;
    keys.push_back(b.code[i]);
  }
  return keys;
}

TEST_F(WindowsGuiInputCapture, CaptureBindingTable) {
  struct Case {
    const char* what;
    std::vector<uint16_t> before;
    std::vector<std::pair<uint16_t, bool>> keys;
    Script::Ending ending;
    bool endsByItself;
    std::vector<uint16_t> after;
  };
  // X, X ends with one entry but X, Y, X, Z gives four, so only a repeat of the key just before
  // ends the capture. Rows that end by themselves use their ending only if that fails, and then
  // the closedByTest check reports it.
  const Case cases[] = {
      {"a repeat ends with one entry",
       {kScanA},
       {{kScanX, false}, {kScanX, false}},
       Script::kCloseButton,
       true,
       {kScanX}},
      {"four entries end it",
       {},
       {{kScanX, false}, {kScanY, false}, {kScanX, false}, {kScanZ, false}},
       Script::kCloseButton,
       true,
       {kScanX, kScanY, kScanX, kScanZ}},
      {"the first input replaces the old binding",
       {kScanA, kScanY},
       {{kScanX, false}},
       Script::kCloseButton,
       false,
       {kScanX}},
      {"Close without input keeps it", {kScanA, kScanY}, {}, Script::kCloseButton, false, {kScanA, kScanY}},
      {"the close box ends it too", {kScanA}, {{kScanRight, true}}, Script::kCloseBox, false, {0xCD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputBinding binding = KeyBinding(c.before);
    Script script;
    script.keys = c.keys;
    script.ending = c.ending;
    Start(script);
    // Blocks until the dialog is gone; the ticks dispatched inside it do the typing and closing.
    CaptureBinding(Owner, kTitle, &binding);
    // Stopped before script leaves scope, since Running still points to it.
    KillTimer(nullptr, timer);
    timer = 0;
    EXPECT_FALSE(script.timedOut);
    EXPECT_EQ(!script.closedByTest, c.endsByItself);
    EXPECT_TRUE(script.ownerDisabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(Owner)) << "the owner stays disabled";
    EXPECT_EQ(FindCapture(), nullptr);
    EXPECT_EQ(KeysOf(binding), c.after);
  }
}

TEST_F(WindowsGuiInputCapture, CaptureSingleKeyTable) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint16_t, bool>> keys;
    Script::Ending ending;
    int result;
  };
  // Only the result is compared, not who closed the dialog, so the Escape row passes whether
  // Escape closes it or is ignored.
  const Case cases[] = {
      {"a plain key", {{kScanX, false}}, Script::kCloseBox, kScanX},
      {"an extended key sets bit 7", {{kScanRight, true}}, Script::kCloseBox, 0xCD},
      {"Escape is no key", {{kScanEscape, false}}, Script::kCloseBox, 0},
      {"the close box gives no key", {}, Script::kCloseBox, 0},
      {"the program quitting gives no key", {}, Script::kQuit, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script script;
    script.keys = c.keys;
    script.ending = c.ending;
    Start(script);
    const int result = CaptureSingleKey(Owner, kTitle);
    KillTimer(nullptr, timer);
    timer = 0;
    EXPECT_FALSE(script.timedOut);
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(IsWindowEnabled(Owner));
    EXPECT_EQ(FindCapture(), nullptr);
    if (c.ending == Script::kQuit) {
      // The dialog's loop consumes WM_QUIT, so it has to post it again for the program's outer
      // loop. Removing it here also keeps it from ending a later test's dialog.
      MSG message;
      ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
          << "the quit message was lost";
      EXPECT_EQ(message.wParam, 7u);
    }
  }
}

}  // namespace
#endif
