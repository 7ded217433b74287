// The macro editor window under Wine, driven by messages to its controls: the combo texts,
// the length field, the button boxes over a multiple selection, the error without a
// selection, Enter and Escape, and closing while recording.
#ifdef _WIN32
#include "drivers/common/tool_windows/macro_editor.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/macro_editor.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

// The tests act as the user by changing a control and sending the editor the notification that a
// real action would cause, then check the window's texts, Macros and the recording state. The
// helpers address MacroEditorWindow, so they need the open editor that the fixture provides for
// each test. A hook on the test's thread answers message boxes captioned "Error", which would
// otherwise block, and collects their texts in BoxTexts. Errors reported through the driver layer
// land in driver_double::ErrorBoxes instead.
std::vector<std::string> BoxTexts;
HHOOK Hook;

// Runs from the message box's own loop. The timer is killed first so that the box is answered
// once; the posted IDOK acts like a press of its OK button.
void CALLBACK AnswerBox(HWND box, UINT, UINT_PTR timer, DWORD) {
  KillTimer(box, timer);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// Message boxes captioned "Error": their text is kept and they are answered at once.
LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
  // At activation the box already has its caption and controls, so its text can be read here.
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    char className[64] = {};
    char caption[64] = {};
    GetClassNameA(box, className, sizeof(className));
    GetWindowTextA(box, caption, sizeof(caption));
    // #32770 is the system's class for all dialogs, so the caption is needed to single out the
    // error boxes.
    if (std::strcmp(className, "#32770") == 0 && std::strcmp(caption, "Error") == 0) {
      char text[256] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
      BoxTexts.emplace_back(text);
      // The box is still being activated inside this hook, so the answer is left to a timer that
      // fires once its loop is running.
      SetTimer(box, 1, 20, AnswerBox);
    }
  }
  // The result is passed on because a nonzero value would forbid the activation.
  return CallNextHookEx(Hook, code, wParam, lParam);
}

std::string Text(int id) {
  char text[256] = "";
  GetDlgItemTextA(MacroEditorWindow, id, text, sizeof(text));
  return text;
}

std::string ComboItem(int id, int item) {
  char text[256] = "";
  // CB_GETLBTEXT takes no buffer size, so an item must fit into 255 characters. For an index out
  // of range the text stays empty.
  SendDlgItemMessageA(MacroEditorWindow, id, CB_GETLBTEXT, WPARAM(item), LPARAM(text));
  return text;
}

LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessageA(MacroEditorWindow, id, message, wParam, lParam);
}

// Sent, so the editor has dealt with the notification when this returns and the caller can check
// at once.
void Notify(int id, int code) {
  SendMessageA(MacroEditorWindow, WM_COMMAND, MAKEWPARAM(id, code),
               LPARAM(GetDlgItem(MacroEditorWindow, id)));
}

// A box clicked by the user: its check flips, then the window hears of it.
void ClickBox(int id, bool checked) {
  CheckDlgButton(MacroEditorWindow, id, checked ? BST_CHECKED : BST_UNCHECKED);
  Notify(id, BN_CLICKED);
}

void SelectFrames(std::initializer_list<int> frames) {
  // Index -1 addresses every item, so the old selection is dropped first and an empty list leaves
  // nothing selected. LB_SETSEL sends no notification, hence the single one at the end.
  Send(IDC_MACRO_FRAMES, LB_SETSEL, FALSE, -1);
  for (int f : frames) Send(IDC_MACRO_FRAMES, LB_SETSEL, TRUE, f);
  Notify(IDC_MACRO_FRAMES, LBN_SELCHANGE);
}

class WindowsGuiMacroEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ModuleInstance = GetModuleHandleA(nullptr);
    BoxTexts.clear();
    // The hook covers this thread only, which is why no module handle is needed. It is in place
    // before the editor opens.
    Hook = SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(Hook, nullptr);
    // These globals outlive a test, so each one starts again from player 1, macro 1 and both
    // options off.
    MacroEditedPlayer = 0;
    CurrentMacro = 0;
    MacroFrameAdvance = MacroPauseAfterPlayback = 0;
    driver_double::Reset();
    ShowMacroEditor();
    ASSERT_NE(MacroEditorWindow, nullptr);
  }
  void TearDown() override {
    if (MacroEditorWindow) CloseMacroEditor();
    // Removed after the editor has closed, so an error box raised while closing would still be
    // answered.
    if (Hook) UnhookWindowsHookEx(Hook);
    Hook = nullptr;
    if (CurrentGame) CloseGame();
    LoadedGame = nullptr;
    PauseFlags = 0;
  }
};

TEST_F(WindowsGuiMacroEditor, OpensOnOneHundredEmptyMacrosAndNamesThem) {
  char title[64] = "";
  GetWindowTextA(MacroEditorWindow, title, sizeof(title));
  EXPECT_STREQ(title, "Macro Editor 0.0.3");
  ASSERT_EQ(Send(IDC_MACRO_COMBO, CB_GETCOUNT), 100);
  // An item is its number from 1, a colon, a space, the name and one more space; with an empty
  // name the two spaces meet.
  EXPECT_EQ(ComboItem(IDC_MACRO_COMBO, 0), "1:  ");
  EXPECT_EQ(ComboItem(IDC_MACRO_COMBO, 99), "100:  ");
  EXPECT_EQ(ComboItem(IDC_MACRO_PLAYER, 1), "Controller #2");
  EXPECT_EQ(Text(IDC_MACRO_LENGTH), "1");
  EXPECT_EQ(Text(IDC_MACRO_SHORTCUT_TEXT), "not assigned");
  EXPECT_EQ(Send(IDC_MACRO_FRAMES, LB_GETCOUNT), 1);

  Send(IDC_MACRO_COMBO, CB_SETCURSEL, 4);
  Notify(IDC_MACRO_COMBO, CBN_SELCHANGE);
  SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_NAME, "run right");
  // The name is taken over when the field loses the focus, so setting the text alone would not
  // change the combo.
  Notify(IDC_MACRO_NAME, EN_KILLFOCUS);
  EXPECT_EQ(ComboItem(IDC_MACRO_COMBO, 4), "5: run right ");
  // A disabled macro keeps its number and name but is shown in parentheses.
  ClickBox(IDC_MACRO_ENABLED, false);
  EXPECT_EQ(ComboItem(IDC_MACRO_COMBO, 4), "(5: run right )");
  EXPECT_EQ(Macros[4].disabled, 1);

  // Closed and opened again: every macro is empty once more.
  CloseMacroEditor();
  ShowMacroEditor();
  ASSERT_NE(MacroEditorWindow, nullptr);
  EXPECT_EQ(ComboItem(IDC_MACRO_COMBO, 4), "5:  ");
}

TEST_F(WindowsGuiMacroEditor, LengthFieldOfZeroGives999Frames) {
  // Setting the text makes the edit control send EN_CHANGE itself, so no Notify is needed here.
  SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_LENGTH, "0");
  // The stored length is the index of the last frame, one less than the number shown: 998 for 999
  // frames.
  EXPECT_EQ(Macros[0].length, 998);
  EXPECT_EQ(Text(IDC_MACRO_LENGTH), "999");
  EXPECT_EQ(Send(IDC_MACRO_FRAMES, LB_GETCOUNT), 999);
  char line[32] = "";
  Send(IDC_MACRO_FRAMES, LB_GETTEXT, 998, LPARAM(line));
  // A line is the three-digit frame number, a colon and eleven columns, blank where nothing is
  // pressed.
  EXPECT_EQ(std::string(line), "999:" + std::string(11, ' '));
  SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_LENGTH, "4");
  EXPECT_EQ(Send(IDC_MACRO_FRAMES, LB_GETCOUNT), 4);
  SendMessageA(MacroEditorWindow, WM_VSCROLL, SB_LINEUP,
               LPARAM(GetDlgItem(MacroEditorWindow, IDC_MACRO_LENGTH_SPIN)));
  EXPECT_EQ(Text(IDC_MACRO_LENGTH), "5");
}

TEST_F(WindowsGuiMacroEditor, ButtonBoxesSetOrFlipTheBitOfEverySelectedFrame) {
  SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_LENGTH, "4");
  // Frame 2 holds A and frame 0 does not, so the selection is mixed. Checking the box must leave
  // the bit set in both instead of flipping frame 2 to 0.
  Macros[0].frames[0][2] = 0x01;
  SelectFrames({0, 2});
  ClickBox(IDC_MACRO_BUTTON_FIRST, true);  // A: set in both
  EXPECT_EQ(Macros[0].frames[0][0], 0x01);
  EXPECT_EQ(Macros[0].frames[0][2], 0x01);
  Macros[0].frames[0][0] = 0;
  // Selected again after the direct write, so that the editor sees the mixed state. Unchecking
  // then flips each frame: 0x00 becomes 0x01 in frame 0, and 0x01 becomes 0x00 in frame 2.
  SelectFrames({0, 2});
  ClickBox(IDC_MACRO_BUTTON_FIRST, false);  // flipped in each
  EXPECT_EQ(Macros[0].frames[0][0], 0x01);
  EXPECT_EQ(Macros[0].frames[0][2], 0x00);
  SelectFrames({1, 3});
  ClickBox(IDC_MACRO_BUTTON_LAST, true);  // Random
  char line[32] = "";
  Send(IDC_MACRO_FRAMES, LB_GETTEXT, 1, LPARAM(line));
  // Random is the last of the eleven columns, after ten blanks; in the frame data it is bit 0x100,
  // as checked for frame 3 below.
  EXPECT_EQ(std::string(line), "002:" + std::string(10, ' ') + "R");
  EXPECT_EQ(Send(IDC_MACRO_FRAMES, LB_GETSEL, 3), TRUE);  // the selection stays

  // Player 2's frames are their own.
  Send(IDC_MACRO_PLAYER, CB_SETCURSEL, 1);
  Notify(IDC_MACRO_PLAYER, CBN_SELCHANGE);
  SelectFrames({3});
  // The offset from the first box is the bit number: 7 gives 0x80.
  ClickBox(IDC_MACRO_BUTTON_FIRST + 7, true);  // Right
  EXPECT_EQ(Macros[0].frames[1][3], 0x80);
  EXPECT_EQ(Macros[0].frames[0][3], 0x100);
  EXPECT_TRUE(BoxTexts.empty());
}

TEST_F(WindowsGuiMacroEditor, WithoutASelectionTheBoxesAndClearAskForAFrame) {
  SelectFrames({});
  ClickBox(IDC_MACRO_BUTTON_FIRST + 1, true);
  // The refused click must not leave its check behind.
  EXPECT_EQ(IsDlgButtonChecked(MacroEditorWindow, IDC_MACRO_BUTTON_FIRST + 1), BST_UNCHECKED);
  Notify(IDC_MACRO_CLEAR, BN_CLICKED);
  EXPECT_EQ(BoxTexts, (std::vector<std::string>{"Select a frame.", "Select a frame."}));
  EXPECT_EQ(Macros[0].frames[0][0], 0);
}

TEST_F(WindowsGuiMacroEditor, EnterAndEscapeAreNotTheComboAndTheList) {
  SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_LENGTH, "3");
  SelectFrames({1});
  // A dialog receives Enter and Escape as the commands IDOK and IDCANCEL. Neither may close the
  // editor, change the chosen macro or drop the selected frame.
  SendMessageA(MacroEditorWindow, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  SendMessageA(MacroEditorWindow, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_NE(MacroEditorWindow, nullptr);
  EXPECT_EQ(Send(IDC_MACRO_COMBO, CB_GETCURSEL), 0);
  EXPECT_EQ(Send(IDC_MACRO_FRAMES, LB_GETSEL, 1), TRUE);
}

TEST_F(WindowsGuiMacroEditor, RecordingRunsWithTheGameAndClosingTheWindowStopsIt) {
  Notify(IDC_MACRO_RECORD, BN_CLICKED);
  EXPECT_EQ(MacroRecording, 0);
  EXPECT_EQ(driver_double::ErrorBoxes, std::vector<std::string>{"Load a game first."});

  LoadedGame = rom_harness::Load(test_roms::FixturePath("e2e_pads.nes"));
  ASSERT_NE(LoadedGame, nullptr);
  SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_LENGTH, "1");
  SelectFrames({0});
  Notify(IDC_MACRO_RECORD, BN_CLICKED);
  ASSERT_EQ(MacroRecording, 1);
  EXPECT_EQ(Text(IDC_MACRO_RECORD), "St&op");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(MacroEditorWindow, IDC_MACRO_PLAY)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(MacroEditorWindow, IDC_MACRO_COMBO)));
  // The macro is one frame long, so five recorded frames show that recording extends it; after the
  // stop the list holds all five.
  rom_harness::RunFrames(5);
  EXPECT_EQ(MacroFrameIndex, 5);
  Notify(IDC_MACRO_RECORD, BN_CLICKED);
  EXPECT_EQ(MacroRecording, 0);
  EXPECT_EQ(Text(IDC_MACRO_RECORD), "Re&cord");
  EXPECT_EQ(Send(IDC_MACRO_FRAMES, LB_GETCOUNT), 5);

  // This second recording is left running on purpose, so that closing the window has something to
  // stop.
  Notify(IDC_MACRO_RECORD, BN_CLICKED);
  ASSERT_EQ(MacroRecording, 1);
  CloseMacroEditor();
  EXPECT_EQ(MacroEditorWindow, nullptr);
  EXPECT_EQ(MacroRecording, 0);
  EXPECT_EQ(MacroPlaying, 0);
}

}  // namespace
#endif
