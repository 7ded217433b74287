// The DirectInput keyboard under Wine: a key pressed through the X server (xdotool) while a
// test window has the focus reaches the key arrays, and Pause lands in entry 197.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "drivers/windows/app/frontend.h"
#include "drivers/windows/input/input.h"
#include "support/driver_double.h"
#include "xdotool.h"

namespace {

constexpr uint32_t kKeyA = 30;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Windows need an X display under Wine; the suite's windowed entry provides one.
class WindowsGuiInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    driver_double::Reset();
    ClearKeyArrays();
    title = "ZelvarInputTest" + std::to_string(GetCurrentProcessId());
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ZelvarInputTestWindow";
    RegisterClassA(&windowClass);
    window = CreateWindowA("ZelvarInputTestWindow", title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                           320, 240, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    MainWindow = window;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    Pump();
  }
  void TearDown() override {
    ShutdownInput();
    if (window) DestroyWindow(window);
    MainWindow = nullptr;
    ClearKeyArrays();
    driver_double::Reset();
  }
  HWND window = nullptr;
  std::string title;
};

TEST_F(WindowsGuiInput, KeyboardDeviceSeesAnXPressAndPauseAt197) {
  ASSERT_EQ(CreateInputSystem(), 1);
  ASSERT_EQ(CreateKeyboard(), 1);
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
  // Keys are held for 300 ms: shorter presses can fall between two reads.
  ASSERT_TRUE(StartXdotool(
      "search --sync --limit 1 --name " + title +
      " windowfocus --sync keydown a sleep 0.3 keyup a sleep 0.2 keydown Pause sleep 0.3 keyup Pause"));
  uint32_t mostA = 0, mostPause = 0;
  bool releasedA = false, releasedPause = false;
  for (int i = 0; i < 1500 && !(releasedA && releasedPause); i++) {
    Pump();
    ReadKeyboard();
    if (KeyHeldFrames[kKeyA] > mostA) mostA = KeyHeldFrames[kKeyA];
    if (KeyHeldFrames[kPauseScanCode] > mostPause) mostPause = KeyHeldFrames[kPauseScanCode];
    if (mostA && !KeyHeldFrames[kKeyA]) releasedA = true;
    if (mostPause && !KeyHeldFrames[kPauseScanCode]) releasedPause = true;
    Sleep(10);
  }
  EXPECT_GT(mostA, 1u) << "the A key never reached the keyboard device";
  EXPECT_TRUE(releasedA);
  EXPECT_GT(mostPause, 1u) << "Pause never reached entry 197";
  EXPECT_TRUE(releasedPause);
  EXPECT_EQ(KeyPressLatch[kKeyA], 0);
}

TEST_F(WindowsGuiInput, KeyboardWithoutAWindowReportsTheCooperativeLevel) {
  ASSERT_EQ(CreateInputSystem(), 1);
  MainWindow = nullptr;  // foreground reading needs a window
  EXPECT_EQ(CreateKeyboard(), 0);
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(driver_double::ErrorBoxes[0], "DirectInput: Error setting keyboard cooperative level.");
  ReadKeyboard();  // without the device nothing is read, nothing breaks
  EXPECT_EQ(KeyHeldFrames[kKeyA], 0);
}

TEST_F(WindowsGuiInput, BindingTextUsesTheSystemKeyNames) {
  ASSERT_EQ(CreateInputSystem(), 1);
  InputBinding b{};
  b.count = 2;
  b.code[0] = kKeyA;
  b.code[1] = 200;  // extended key: no name by its raw code
  char* text = DescribeBinding(&b);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "KB: A, KB: Up Arrow");
  std::free(text);
  EXPECT_EQ(JoystickCount, 0u);
  EXPECT_EQ(IsJoystickEntryActive(0, 1), 0);
  EXPECT_EQ(IsJoystickEntryActive(255, 1), 0);
}

}  // namespace
#endif  // _WIN32
