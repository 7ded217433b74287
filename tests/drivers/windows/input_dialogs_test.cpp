// The input configuration dialogs under Wine with the program's own templates: every
// template is in the built program, the keyboard grids hold a button per key, INPUTCONFIG
// opens at the user's choices and follows a combo change, and GAMEPADDIALOG from port 1
// edits pads 1 and 3 through the binding capture. The dialogs are modal, so a thread
// timer, dispatched by their loops, drives them step by step.
#ifdef _WIN32
#include "drivers/windows/input/input_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/input/input.h"
#include "drivers/common/input/input_logic.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/input/input.h"
#include "drivers/windows/resources/resource.h"
#include "support/driver_double.h"

namespace {

// A script plays the user: Run points Running at a Script, starts a thread timer and calls
// ShowInputConfig, which holds the test until the dialogs close. Meanwhile ScriptTick calls the
// script's run function from the dialogs' message loop. The scripts find windows by title, act on
// their controls and copy what they see into Seen or Pad, which the test bodies check once Run has
// returned. Both records outlive a test, so a test resets its record before Run. The template and
// grid tests need no script: one looks into the program file, the other creates the dialogs
// modeless.
constexpr uint16_t kScanX = 45, kScanY = 21;
constexpr int kTimeoutTicks = 300;  // 15 s of 50 ms ticks

struct Template {
  const char* name;
  // Zero means no grid to check, and the grid test skips the entry. With 20, ids 300 to 319 must
  // exist and 320 must not.
  int buttons;  // grid buttons 300 .. 300 + buttons - 1
};
const Template kTemplates[] = {
    {"INPUTCONFIG", 0},    {"GAMEPADDIALOG", 20}, {"POWERPADDIALOG", 12},
    {"QUIZKINGDIALOG", 6}, {"FKBDIALOG", 72},     {"SUBORKBDIALOG", 96},
    {"MAHJONGDIALOG", 6},  {"DWBDIALOG", 0},      {"DWBDIALOGSIMPLE", 0},
};

// The path starts from the test executable's own directory, so the working directory doesn't
// matter. The cut drops the last separator too: C:\b\tests\t.exe gives
// C:\b\tests\..\drivers\windows\zelvar.exe.
std::string ProgramPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string p = path;
  return p.substr(0, p.find_last_of("\\/")) + "\\..\\drivers\\windows\\zelvar.exe";
}

TEST(InputDialogTemplates, EveryTemplateIsInTheProgram) {
  // Mapped as a data file, the program can be searched for resources without any of its code
  // running.
  HMODULE program = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr) << ProgramPath();
  for (const Template& t : kTemplates)
    EXPECT_NE(FindResourceA(program, t.name, RT_DIALOG), nullptr) << t.name;
  FreeLibrary(program);
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}
// TRUE for WM_INITDIALOG lets the system set the initial focus; FALSE for the rest leaves them to
// the dialog manager. The templates are thus tested without the program's own dialog procedures.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A dialog can exist before it is visible. Null covers both cases, and the scripts answer it by
// trying again at the next tick.
HWND Shown(const char* title) {
  HWND window = FindWindowA(nullptr, title);
  return window && IsWindowVisible(window) ? window : nullptr;
}
std::string Text(HWND dialog, int id) {
  char text[128] = {};
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return text;
}
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }
// Posted, not sent: the tick returns and the script's step has advanced before the dialog acts. A
// sent command that opens a modal dialog would come back only after that dialog had closed.
void Command(HWND dialog, int id) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
// The low word is the repeat count of 1 and bits 16 to 23 hold the scan code, so 45 gives
// 0x2D0001. The virtual key is left at 0; only the scan code tells the keys apart.
void Key(HWND dialog, uint16_t scan) {
  PostMessageA(dialog, WM_KEYDOWN, 0, LPARAM(1 | (uint32_t(scan) << 16)));
}
// A selection as the user makes it: the list's final-selection notification follows.
void Select(HWND dialog, int combo, int index) {
  // CB_SETCURSEL notifies nobody by itself, so the dialog hears of the change only through the
  // next message. Both are sent, so the caller can read the effect at once.
  SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, WPARAM(index), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELENDOK), LPARAM(GetDlgItem(dialog, combo)));
}
int Selected(HWND dialog, int combo) { return int(SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0)); }

struct Script {
  // Scripts count up from 0. ScriptTick sets -1 when the script has finished or timed out, and
  // later ticks then do nothing.
  int step = 0;
  // Counted over the whole script, not per step.
  int ticks = 0;
  bool timedOut = false;
  bool (*run)(Script&) = nullptr;  // true when finished
};
// A timer callback gets no pointer of ours, so the script is reached through this global. It
// points at a local of the running test and must be set before the timer starts.
Script* Running;

VOID CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  Script& s = *Running;
  if (s.step < 0) return;
  if (++s.ticks > kTimeoutTicks) {
    s.timedOut = true;
    s.step = -1;
    // Closing the windows lets ShowInputConfig return, so a stuck script fails instead of hanging
    // the run. The titles go from the innermost window outwards: a nested modal loop is asked to
    // end before the one that opened it.
    for (const char* title : {"Right", "A", "Gamepad", "Input Configuration"})
      if (HWND w = Shown(title)) PostMessageA(w, WM_CLOSE, 0, 0);
    return;
  }
  if (s.run(s)) s.step = -1;
}

class WindowsGuiInputDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    driver_double::Reset();
    ResetSettings();
    // The gamepad test builds on these defaults: it expects pad 3's Right and pad 2's A to start
    // without a binding.
    SetDefaultBindings();
    ModuleInstance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = ModuleInstance;
    windowClass.lpszClassName = "ZelvarInputDialogsOwner";
    // The class is never unregistered, so for a later test in the same process this call fails and
    // the window is made from the class already there. Only the window is asserted.
    RegisterClassA(&windowClass);
    owner =
        CreateWindowA("ZelvarInputDialogsOwner", "ZelvarInputDialogsTest", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      40, 40, 320, 240, nullptr, nullptr, ModuleInstance, nullptr);
    ASSERT_NE(owner, nullptr);
    MainWindow = owner;
    ASSERT_EQ(CreateInputSystem(), 1);  // the system's key names
  }
  void TearDown() override {
    if (timer) KillTimer(nullptr, timer);
    // Only after the timer is gone, because ScriptTick uses the pointer without checking it.
    Running = nullptr;
    ShutdownInput();
    if (owner) DestroyWindow(owner);
    MainWindow = nullptr;
    ResetSettings();
    driver_double::Reset();
  }
  void Run(Script& script) {
    Running = &script;
    // Without a window the system ignores the id passed in and picks its own; the returned value
    // is the one KillTimer needs.
    timer = SetTimer(nullptr, 0, 50, ScriptTick);
    ASSERT_NE(timer, 0u);
    // Returns only when the dialog has closed, so every step of the script runs inside this call.
    ShowInputConfig(owner);
    KillTimer(nullptr, timer);
    timer = 0;
    EXPECT_FALSE(script.timedOut) << "stopped at step " << script.step;
  }
  HWND owner = nullptr;
  UINT_PTR timer = 0;
};

TEST_F(WindowsGuiInputDialogs, KeyboardGridsHoldAButtonPerKey) {
  for (const Template& t : kTemplates) {
    if (!t.buttons) continue;
    // Modeless, from the test executable's own resources; such a dialog is ended with
    // DestroyWindow, not EndDialog.
    HWND dialog = CreateDialogParamA(ModuleInstance, t.name, owner, PlainProc, 0);
    ASSERT_NE(dialog, nullptr) << t.name;
    for (int i = 0; i < t.buttons; i++)
      EXPECT_NE(GetDlgItem(dialog, 300 + i), nullptr) << t.name << " " << 300 + i;
    EXPECT_EQ(GetDlgItem(dialog, 300 + t.buttons), nullptr) << t.name << ": a button past the bindings";
    EXPECT_NE(GetDlgItem(dialog, IDOK), nullptr) << t.name;
    DestroyWindow(dialog);
  }
  HWND keyboard = CreateDialogParamA(ModuleInstance, "FKBDIALOG", owner, PlainProc, 0);
  ASSERT_NE(keyboard, nullptr);
  // Adding to 299 counts the buttons from 1: 299 + 21 is id 320, the 21st button, at index 20.
  EXPECT_EQ(Text(keyboard, 299 + 21), "\\\\\\");
  EXPECT_EQ(Text(keyboard, 299 + 36), "RETURN");
  EXPECT_EQ(Text(keyboard, 299 + 72), "DOWN");
  DestroyWindow(keyboard);
}

// What the opening showed and what each combo change did.
struct OpeningSeen {
  // -2 is neither an item index nor CB_ERR (-1), so a combo that was never read can't pass for one
  // without a selection.
  int selected[3] = {-2, -2, -2};
  bool enabled[3] = {};
  std::string inUse[3];
  std::string autoHold, autoHoldClear;
  std::string portEnabled, expansionEnabled;  // per device number: '1' enabled, '0' not
  // Starts true and is only ever and-ed, so a single mismatch in either loop leaves it false.
  bool choicesFollow = true;
  std::string expansionInUse;
};
OpeningSeen Seen;

// One tick does all the work, since Select takes effect before it returns. The opening state is
// read first because the loops below overwrite it.
bool ReadOpeningAndChange(Script& s) {
  HWND dialog = Shown("Input Configuration");
  if (!dialog) return false;
  const int combos[3] = {IDC_INPUTCONFIG_PORT1, IDC_INPUTCONFIG_PORT2, IDC_INPUTCONFIG_EXPANSION};
  const int configure[3] = {IDC_INPUTCONFIG_CONFIGURE1, IDC_INPUTCONFIG_CONFIGURE2,
                            IDC_INPUTCONFIG_CONFIGURE_EXP};
  for (int i = 0; i < 3; i++) {
    Seen.selected[i] = Selected(dialog, combos[i]);
    Seen.enabled[i] = Enabled(dialog, configure[i]);
    // Relies on the three "in use" ids being consecutive, in the order port 1, port 2, expansion.
    Seen.inUse[i] = Text(dialog, IDC_INPUTCONFIG_IN_USE1 + i);
  }
  Seen.autoHold = Text(dialog, IDC_INPUTCONFIG_AUTOHOLD_TEXT);
  Seen.autoHoldClear = Text(dialog, IDC_INPUTCONFIG_AUTOHOLD_CLEAR_TEXT);
  // The device number doubles as the combo index, so the list must keep the order of the device
  // numbers.
  for (int d = PORT_NONE; d <= PORT_ARKANOID; d++) {
    Select(dialog, IDC_INPUTCONFIG_PORT2, d);
    Seen.portEnabled += Enabled(dialog, IDC_INPUTCONFIG_CONFIGURE2) ? '1' : '0';
    Seen.choicesFollow &= UserInputDevices[1] == d && ActivePortDevice[1] == d;
  }
  for (int d = EXP_NONE; d <= EXP_BARCODEWORLD; d++) {
    Select(dialog, IDC_INPUTCONFIG_EXPANSION, d);
    Seen.expansionEnabled += Enabled(dialog, IDC_INPUTCONFIG_CONFIGURE_EXP) ? '1' : '0';
    Seen.choicesFollow &= UserInputDevices[2] == d && ActiveExpansionDevice == d;
  }
  Seen.expansionInUse = Text(dialog, IDC_INPUTCONFIG_IN_USE_EXP);
  Command(dialog, IDOK);
  s.step = 1;
  return true;
}

TEST_F(WindowsGuiInputDialogs, OpensAtTheChoicesAndAComboChangeSetsBoth) {
  // For port 2 and the expansion the choice and the active device differ, so a control that showed
  // the wrong one of the two would be noticed.
  UserInputDevices[0] = PORT_GAMEPAD;
  UserInputDevices[1] = PORT_POWERPADB;
  UserInputDevices[2] = EXP_FKB;
  ActivePortDevice[0] = PORT_GAMEPAD;
  ActivePortDevice[1] = PORT_ZAPPER;  // a game's own choice
  ActiveExpansionDevice = EXP_NONE;
  // Key 0 must read as "not assigned", while scan code 45 must show its key name.
  AutoHoldKey = 0;
  AutoHoldClearKey = kScanX;
  Seen = OpeningSeen();
  Script script;
  script.run = ReadOpeningAndChange;
  Run(script);
  EXPECT_EQ(Seen.selected[0], PORT_GAMEPAD);
  EXPECT_EQ(Seen.selected[1], PORT_POWERPADB);
  EXPECT_EQ(Seen.selected[2], EXP_FKB);
  EXPECT_TRUE(Seen.enabled[0] && Seen.enabled[1] && Seen.enabled[2]);
  EXPECT_EQ(Seen.inUse[0], "Gamepad");
  EXPECT_EQ(Seen.inUse[1], "Zapper") << "the device in use, not the choice";
  EXPECT_EQ(Seen.inUse[2], "<none>");
  EXPECT_EQ(Seen.autoHold, "not assigned");
  EXPECT_EQ(Seen.autoHoldClear, "X");
  // <none>, Gamepad, Zapper, Power Pad A, Power Pad B, Arkanoid Paddle
  EXPECT_EQ(Seen.portEnabled, "010110");
  // <none> .. Barcode World: Family and Subor keyboards, Quiz King, both Family Trainer sides
  EXPECT_EQ(Seen.expansionEnabled, "0000110011100");
  EXPECT_TRUE(Seen.choicesFollow);
  EXPECT_EQ(Seen.expansionInUse, "Barcode World");
}

struct GamepadSeen {
  std::string group1, group2;
  bool fourScoreBoxChecked = false;
  // 99 can't be mistaken for the expected 0 if the script never gets as far as reading the count.
  uint32_t pad3RightWhileOpen = 99;
  std::string captureTitle;
};
GamepadSeen Pad;

// Each step waits for its window, acts and moves on; returning false without moving on repeats the
// step at the next tick. Steps 3, 5 and 6 first wait for the previous window to go, so the next
// command reaches a dialog that is active again.
bool EditPadsOneAndThree(Script& s) {
  switch (s.step) {
    case 0:
      if (HWND dialog = Shown("Input Configuration")) {
        Command(dialog, IDC_INPUTCONFIG_CONFIGURE1);
        s.step = 1;
      }
      return false;
    case 1:
      if (HWND dialog = Shown("Gamepad")) {
        Pad.group1 = Text(dialog, IDC_BUTTONS_GROUP1);
        Pad.group2 = Text(dialog, IDC_BUTTONS_GROUP2);
        Pad.fourScoreBoxChecked = IsDlgButtonChecked(dialog, IDC_BUTTONS_NO_FOUR_SCORE) == BST_CHECKED;
        // 317 is 300 + 10 + 7: ten buttons per pad, then index 7, the same index as in
        // GamePadBindings[2][7].
        Command(dialog, 317);  // Right of the second pad
        s.step = 2;
      }
      return false;
    case 2:
      if (HWND capture = Shown("Right")) {
        Pad.captureTitle = "Right";
        Key(capture, kScanX);
        Key(capture, kScanX);  // the repeat ends it
        s.step = 3;
      }
      return false;
    case 3:
      if (Shown("Right")) return false;
      if (HWND dialog = Shown("Gamepad")) {
        Pad.pad3RightWhileOpen = GamePadBindings[2][7].count;
        Command(dialog, 300);  // A of the first pad
        s.step = 4;
      }
      return false;
    case 4:
      if (HWND capture = Shown("A")) {
        Key(capture, kScanY);
        Key(capture, kScanY);
        s.step = 5;
      }
      return false;
    case 5:
      if (Shown("A")) return false;
      if (HWND dialog = Shown("Gamepad")) {
        // Sent, so the box has flipped before the posted OK is handled.
        SendDlgItemMessageA(dialog, IDC_BUTTONS_NO_FOUR_SCORE, BM_CLICK, 0, 0);
        Command(dialog, IDOK);
        s.step = 6;
      }
      return false;
    case 6:
      if (Shown("Gamepad")) return false;
      if (HWND dialog = Shown("Input Configuration")) {
        Command(dialog, IDOK);
        return true;
      }
      return false;
  }
  return true;
}

TEST_F(WindowsGuiInputDialogs, GamepadFormOfPortOneEditsPadsOneAndThree) {
  UserInputDevices[0] = PORT_GAMEPAD;
  // Set beforehand so that the box opens checked and the script's one click clears it.
  EmuOptions |= EOPT_NO_FOUR_SCORE;
  const InputBinding pad1Right = GamePadBindings[0][7];
  Pad = GamepadSeen();
  Script script;
  script.run = EditPadsOneAndThree;
  Run(script);
  EXPECT_EQ(Pad.group1, "Virtual Gamepad 1");
  EXPECT_EQ(Pad.group2, "Virtual Gamepad 3");
  EXPECT_TRUE(Pad.fourScoreBoxChecked) << "the box follows eoptions 0x8000";
  EXPECT_EQ(Pad.captureTitle, "Right");
  EXPECT_EQ(Pad.pad3RightWhileOpen, 0u) << "the form works on a copy until it closes";
  // The count is asserted first, as code[0] means something only when a binding exists. It is 1
  // although the key came twice: the repeat adds no second binding.
  ASSERT_EQ(GamePadBindings[2][7].count, 1u);
  EXPECT_EQ(GamePadBindings[2][7].code[0], kScanX);
  ASSERT_EQ(GamePadBindings[0][0].count, 1u);
  EXPECT_EQ(GamePadBindings[0][0].code[0], kScanY);
  EXPECT_EQ(std::memcmp(&GamePadBindings[0][7], &pad1Right, sizeof(pad1Right)), 0)
      << "pad 1's Right untouched";
  EXPECT_EQ(GamePadBindings[1][0].count, 0u) << "pad 2 is port 2's";
  EXPECT_EQ(EmuOptions & EOPT_NO_FOUR_SCORE, 0) << "the box cleared goes back to eoptions";
}

}  // namespace
#endif
