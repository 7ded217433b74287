// The debugger window under Wine: it opens from its menu item and is focused again on a
// second open; a breakpoint added through its fields stops the processor before the right
// instruction; Step runs one instruction; closing the window, the game or the program while
// the processor is held lets the frame end. A thread timer, dispatched by the gate's own
// message loop, acts while the processor is stopped.
#ifdef _WIN32
#include "drivers/windows/tool_windows/debugger_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/debugger/debugger.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/memview.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

// smoke.s: 8000 sei, 8001 ldx #$FF, 8003 txs, 8004 inc $00, 8006 jmp $8004.
constexpr uint16_t kIncAddress = 0x8004;
constexpr uint16_t kJmpAddress = 0x8006;
constexpr int kTickLimit = 400;  // 8 s of 20 ms ticks; then the gate is let go by force

int Ticks;
void (*OnStop)(int stop);
int Stops;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (!IsDebuggerGateActive() || DebugStepCount != 0) return;
  if (++Ticks > kTickLimit) {
    DebugStepCount = -1;
    return;
  }
  OnStop(Stops++);
}

void Click(int id) {
  SendMessageA(DebuggerWindow, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               LPARAM(GetDlgItem(DebuggerWindow, id)));
}

std::string Text(HWND window, int id) {
  char text[128] = {};
  GetDlgItemTextA(window, id, text, sizeof(text));
  return text;
}

std::string SelectedListingLine() {
  HWND list = GetDlgItem(DebuggerWindow, IDC_DEBUG_LISTING);
  const LRESULT line = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (line < 0) return "";
  char text[128] = {};
  SendMessageA(list, LB_GETTEXT, WPARAM(line), LPARAM(text));
  return text;
}

struct Found {
  const char* title;
  int count;
};
BOOL CALLBACK CountTitled(HWND window, LPARAM parameter) {
  auto* found = reinterpret_cast<Found*>(parameter);
  char title[64] = {};
  GetWindowTextA(window, title, sizeof(title));
  if (std::string(title) == found->title && IsWindowVisible(window)) found->count++;
  return TRUE;
}

class WindowsGuiDebugger : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ModuleInstance = GetModuleHandleA(nullptr);
    ExitRequested = 0;
    LoadedGame = rom_harness::Load(test_roms::FixturePath("smoke.nes"));
    ASSERT_NE(LoadedGame, nullptr);
    Ticks = 0;
    Stops = 0;
    timer = SetTimer(nullptr, 0, 20, Tick);
  }
  void TearDown() override {
    if (timer) KillTimer(nullptr, timer);
    CloseDebugWindows();
    while (DeleteBreakpoint(0)) {
    }
    if (LoadedGame) CloseGame();
    LoadedGame = nullptr;
    ExitRequested = 0;
  }
  static void AddBreakpointThroughFields(const char* start, const char* end, int flagId, int flagId2) {
    SetDlgItemTextA(DebuggerWindow, IDC_DEBUG_BP_START, start);
    SetDlgItemTextA(DebuggerWindow, IDC_DEBUG_BP_END, end);
    for (int id : {IDC_DEBUG_BP_READ, IDC_DEBUG_BP_WRITE, IDC_DEBUG_BP_PC_SAME})
      CheckDlgButton(DebuggerWindow, id, id == flagId || id == flagId2 ? BST_CHECKED : BST_UNCHECKED);
    Click(IDC_DEBUG_BP_ADD);
  }
  static void RunOneFrame() {
    rom_harness::RunFrames(1);
    EXPECT_LE(Ticks, kTickLimit) << "the gate had to be let go by force";
  }
  UINT_PTR timer = 0;
};

TEST_F(WindowsGuiDebugger, OpensFromTheMenuAndIsFocusedOnASecondOpen) {
  GameDescription* game = LoadedGame;
  LoadedGame = nullptr;
  driver_double::Reset();
  RunMenuCommand(nullptr, IDM_DEBUGGER);
  EXPECT_EQ(DebuggerWindow, nullptr);
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(driver_double::ErrorBoxes[0], "You must have a game loaded before you can screw up a game.");
  LoadedGame = game;

  RunMenuCommand(nullptr, IDM_DEBUGGER);
  ASSERT_NE(DebuggerWindow, nullptr);
  HWND first = DebuggerWindow;
  char title[32] = {};
  GetWindowTextA(first, title, sizeof(title));
  EXPECT_STREQ(title, "Debugger");
  EXPECT_EQ(GetWindow(first, GW_OWNER), nullptr);
  EXPECT_EQ(DebuggerHook, DebuggerInstructionHook);
  EXPECT_EQ(DebugStepCount, -1);  // opening does not stop the game

  Click(IDC_DEBUG_MEMORY);
  ASSERT_NE(MemViewWindow, nullptr);
  EXPECT_EQ(GetActiveWindow(), MemViewWindow);
  RunMenuCommand(nullptr, IDM_DEBUGGER);
  EXPECT_EQ(DebuggerWindow, first);
  EXPECT_EQ(GetActiveWindow(), first);
  Found found = {"Debugger", 0};
  EnumThreadWindows(GetCurrentThreadId(), CountTitled, LPARAM(&found));
  EXPECT_EQ(found.count, 1);

  // The main window's Close command closes both tool windows and removes the hook.
  RunMenuCommand(nullptr, IDM_CLOSE);
  EXPECT_EQ(DebuggerWindow, nullptr);
  EXPECT_EQ(MemViewWindow, nullptr);
  EXPECT_EQ(DebuggerHook, nullptr);
  EXPECT_EQ(LoadedGame, nullptr);
}

struct BreakCase {
  const char* start;
  const char* end;
  int flag;
  int flag2;
  const char* line;
  uint16_t pc;
};

TEST_F(WindowsGuiDebugger, ABreakpointStopsBeforeTheInstructionThatHitsIt) {
  const BreakCase cases[] = {
      // inc $00 writes its address: stopped with the registers from before the instruction.
      {"0000", "", IDC_DEBUG_BP_WRITE, 0, " W  $0000 - $0000", kIncAddress},
      // "PC Same" with Read: the instruction at that address is about to run.
      {"8006", "8006", IDC_DEBUG_BP_READ, IDC_DEBUG_BP_PC_SAME, "R P $8006 - $8006", kJmpAddress},
  };
  RunMenuCommand(nullptr, IDM_DEBUGGER);
  ASSERT_NE(DebuggerWindow, nullptr);
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.line);
    AddBreakpointThroughFields(c.start, c.end, c.flag, c.flag2);
    HWND list = GetDlgItem(DebuggerWindow, IDC_DEBUG_BREAKPOINTS);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
    char line[64] = {};
    SendMessageA(list, LB_GETTEXT, 0, LPARAM(line));
    EXPECT_STREQ(line, c.line);

    static uint16_t stoppedPc;
    static std::string pcField, selected;
    static BOOL runEnabled;
    stoppedPc = 0;
    Stops = 0;
    OnStop = [](int) {
      stoppedPc = DebugState->PC;
      pcField = Text(DebuggerWindow, IDC_DEBUG_PC);
      selected = SelectedListingLine();
      runEnabled = IsWindowEnabled(GetDlgItem(DebuggerWindow, IDC_DEBUG_RUN));
      // Delete the breakpoint through the list, then let the game run on.
      SendMessageA(GetDlgItem(DebuggerWindow, IDC_DEBUG_BREAKPOINTS), LB_SETCURSEL, 0, 0);
      Click(IDC_DEBUG_BP_DELETE);
      PostMessageA(DebuggerWindow, WM_COMMAND, MAKEWPARAM(IDC_DEBUG_RUN, BN_CLICKED),
                   LPARAM(GetDlgItem(DebuggerWindow, IDC_DEBUG_RUN)));
    };
    RunOneFrame();
    EXPECT_EQ(Stops, 1);
    EXPECT_EQ(stoppedPc, c.pc);
    char expected[8];
    std::snprintf(expected, sizeof(expected), "%04X", c.pc);
    EXPECT_EQ(pcField, expected);
    std::snprintf(expected, sizeof(expected), "%04x: ", c.pc);
    EXPECT_EQ(selected.substr(0, 6), expected);
    EXPECT_TRUE(runEnabled);
    EXPECT_EQ(DebugStepCount, -1);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(BreakpointList.head, nullptr);
  }
}

TEST_F(WindowsGuiDebugger, StepRunsOneInstructionAndStopsAgain) {
  RunMenuCommand(nullptr, IDM_DEBUGGER);
  ASSERT_NE(DebuggerWindow, nullptr);
  AddBreakpointThroughFields("0000", "", IDC_DEBUG_BP_WRITE, 0);
  static uint16_t pcs[3];
  static uint8_t counter[3];
  OnStop = [](int stop) {
    if (stop == 0) {
      // Stopped by the breakpoint; the breakpoint goes so only Step stops from now on.
      SendMessageA(GetDlgItem(DebuggerWindow, IDC_DEBUG_BREAKPOINTS), LB_SETCURSEL, 0, 0);
      Click(IDC_DEBUG_BP_DELETE);
    }
    pcs[stop] = DebugState->PC;
    counter[stop] = RAM[0];
    Click(stop < 2 ? IDC_DEBUG_STEP : IDC_DEBUG_RUN);
  };
  RunOneFrame();
  ASSERT_EQ(Stops, 3);
  EXPECT_EQ(pcs[0], kIncAddress);
  EXPECT_EQ(pcs[1], kJmpAddress);  // inc ran, jmp is next
  EXPECT_EQ(counter[1], static_cast<uint8_t>(counter[0] + 1));
  EXPECT_EQ(pcs[2], kIncAddress);  // the jmp ran
  EXPECT_EQ(counter[2], counter[1]);
}

struct ReleaseCase {
  const char* name;
  void (*act)();
  bool windowGone;
};

TEST_F(WindowsGuiDebugger, ClosingOrExitingWhileStoppedLetsTheFrameEnd) {
  const ReleaseCase cases[] = {
      {"window close", [] { SendMessageA(DebuggerWindow, WM_CLOSE, 0, 0); }, true},
      {"Close button", [] { Click(IDOK); }, true},
      {"game closed", [] { RunMenuCommand(nullptr, IDM_CLOSE); }, true},
      {"exit", [] { ExitRequested = 1; }, false},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExitRequested = 0;
    RunMenuCommand(nullptr, IDM_DEBUGGER);
    ASSERT_NE(DebuggerWindow, nullptr);
    if (!BreakpointList.head) AddBreakpointThroughFields("0000", "", IDC_DEBUG_BP_WRITE, 0);
    static void (*act)();
    act = c.act;
    Stops = 0;
    Ticks = 0;
    OnStop = [](int) { act(); };
    RunOneFrame();
    EXPECT_EQ(Stops, 1);
    EXPECT_FALSE(IsDebuggerGateActive());
    EXPECT_EQ(DebugStepCount, -1);
    EXPECT_EQ(DebuggerHook, nullptr);
    EXPECT_EQ(DebuggerWindow == nullptr, c.windowGone);
    // The breakpoint stays in the list but does nothing while the window is closed.
    EXPECT_NE(BreakpointList.head, nullptr);
    if (DebuggerWindow) CloseDebugWindows();
    ExitRequested = 0;
    Stops = 0;
    RunOneFrame();
    EXPECT_EQ(Stops, 0);
  }
}

}  // namespace
#endif
