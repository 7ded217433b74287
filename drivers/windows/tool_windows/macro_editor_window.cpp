// The macro editor window: shows the current macro's frames of the edited player, turns the
// controls into the edits, playback and recording of
// drivers/common/tool_windows/macro_editor.h, and loads and saves ".zma" files.
#include "drivers/windows/tool_windows/macro_editor.h"

// clang-format off
#include "drivers/windows/app/frontend.h"
#include <commdlg.h>
// clang-format on

#include <cstdio>
#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "drivers/common/tool_windows/macro_editor.h"
#include "drivers/windows/input/input_dialogs.h"
#include "drivers/windows/resources/resource.h"

// The macros, the selection and the play and record flags belong to the shared editor code; this
// window reads and changes them and then redraws itself from them with RefreshMacroEditor.
// Commands go through OnCommand to an edit or a start or stop call. In the other direction the
// player reports through the MacroView callbacks, which are set when the window opens and cleared
// when it closes. A refresh overwrites the name, the enabled box and the pending shortcut, so
// StoreMacroOptions must come first wherever those may have changed.
HWND MacroEditorWindow;

namespace {

constexpr int32_t kMacroPathSize = 1024;
// The dialog expects pairs of strings ended by an extra null. The last written \0 and the
// literal's own terminator supply it.
const char kSaveFilter[] = "ZELV Macro File (*.zma)\0*.zma\0";
const char kLoadFilter[] = "ZELV Macro File (*.zma)\0*.zma\0All Files (*.*)\0*.*\0";

HFONT FrameListFont;
// Setting an edit control's text raises EN_CHANGE within the call. Without this flag ShowLength
// would enter OnLengthChanged, which refreshes and calls ShowLength again.
int32_t FillingLength;  // the window itself is writing the length field

HWND Item(int id) { return GetDlgItem(MacroEditorWindow, id); }
bool Checked(int id) { return IsDlgButtonChecked(MacroEditorWindow, id) == BST_CHECKED; }
void Check(int id, bool on) { CheckDlgButton(MacroEditorWindow, id, on ? BST_CHECKED : BST_UNCHECKED); }

// Null for an index outside the macro table, which callers have to check.
Macro* Current() { return CurrentMacro >= 0 && CurrentMacro < kMacroCount ? &Macros[CurrentMacro] : nullptr; }

void ErrorMessage(const char* text) { MessageBoxA(MacroEditorWindow, text, "Error", MB_OK | MB_ICONERROR); }

// The frame list's selection into MacroSelection (ascending frame order).
void ReadSelection() {
  LRESULT n = SendMessageA(Item(IDC_MACRO_FRAMES), LB_GETSELITEMS, kMacroFrames, LPARAM(MacroSelection));
  // LB_GETSELITEMS returns a negative value on error, which counts as no selection.
  MacroSelectionCount = n > 0 ? int32_t(n) : 0;
}

// Changes only the stored selection; the list shows it at the next FillMacroFrameList.
void SelectOnly(int32_t frame) {
  MacroSelection[0] = frame;
  MacroSelectionCount = 1;
}

int32_t CursorFrame() {
  LRESULT caret = SendMessageA(Item(IDC_MACRO_FRAMES), LB_GETCARETINDEX, 0, 0);
  return caret == LB_ERR ? 0 : int32_t(caret);
}

void ClearButtonBoxes() {
  for (int id = IDC_MACRO_BUTTON_FIRST; id <= IDC_MACRO_BUTTON_LAST; id++) Check(id, false);
}

void ShowMacroFrameButtons(int32_t frame) {
  const Macro* macro = Current();
  uint16_t word =
      (macro && frame >= 0 && frame <= macro->length) ? macro->frames[MacroEditedPlayer][frame] : 0;
  for (int bit = 0; bit <= IDC_MACRO_BUTTON_LAST - IDC_MACRO_BUTTON_FIRST; bit++)
    Check(IDC_MACRO_BUTTON_FIRST + bit, (word >> bit) & 1);
}

void ShowLength(const Macro& macro) {
  char text[16];
  // Shown as a count: a last index of 59 reads as 60, and the shortest macro, with index 0, as 1.
  std::snprintf(text, sizeof(text), "%d", int(macro.length + 1));
  FillingLength = 1;
  SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_LENGTH, text);
  FillingLength = 0;
}

void FillMacroFrameList() {
  HWND list = Item(IDC_MACRO_FRAMES);
  const Macro* macro = Current();
  // Emptying the list loses its scroll position, so the top row is remembered here and restored
  // after the rows are back.
  LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  if (macro) {
    for (int32_t f = 0; f <= macro->length; f++) {
      char line[32];
      FormatMacroFrameLine(*macro, MacroEditedPlayer, f, line, sizeof(line));
      SendMessageA(list, LB_ADDSTRING, 0, LPARAM(line));
    }
    for (int32_t i = 0; i < MacroSelectionCount; i++)
      if (MacroSelection[i] >= 0 && MacroSelection[i] <= macro->length)
        SendMessageA(list, LB_SETSEL, TRUE, LPARAM(MacroSelection[i]));
  }
  // Comes after the selection, because LB_SETSEL may scroll the list to bring a row into view.
  if (top != LB_ERR) SendMessageA(list, LB_SETTOPINDEX, WPARAM(top), 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void StoreMacroOptions() {
  Macro* macro = Current();
  if (!macro) {
    ErrorMessage("Invalid selection.");
    return;
  }
  char name[kMacroNameSize] = {};
  GetDlgItemTextA(MacroEditorWindow, IDC_MACRO_NAME, name, sizeof(name));
  // Copies the whole zeroed buffer, so nothing of a longer earlier name remains behind the
  // terminator.
  std::memcpy(macro->name, name, sizeof(name));
  macro->disabled = Checked(IDC_MACRO_ENABLED) ? 0 : 1;
  // RefreshMacroEditor loads this variable from the shown macro, so a store without a new capture
  // writes the same shortcut back.
  macro->shortcut = PendingMacroShortcut;
}

void StoreAndRefresh() {
  StoreMacroOptions();
  RefreshMacroEditor();
}

// ---- What the step and the start and stop operations show ------------------------------------

void ShowTitle(const char* title) {
  if (MacroEditorWindow) SetWindowTextA(MacroEditorWindow, title);
}

void ShowRunState() {
  if (!MacroEditorWindow) return;
  // A playback that is part of a recording doesn't count here, so just one of the two buttons
  // reads Stop. The other one is disabled, and a recording also locks the macro choice.
  bool playing = MacroPlaying && !MacroRecording;
  SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_PLAY, playing ? "St&op" : "&Play");
  SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_RECORD, MacroRecording ? "St&op" : "Re&cord");
  EnableWindow(Item(IDC_MACRO_PLAY), !MacroRecording);
  EnableWindow(Item(IDC_MACRO_RECORD), !playing);
  EnableWindow(Item(IDC_MACRO_COMBO), !MacroRecording);
}

// Updates just the length and the frame list, leaving the name field and the other options as the
// user has them.
void ShowRecordedFrames() {
  if (!MacroEditorWindow) return;
  if (const Macro* macro = Current()) ShowLength(*macro);
  FillMacroFrameList();
}

void RefreshFromStep() {
  if (MacroEditorWindow) RefreshMacroEditor();
}

int32_t ViewCursorFrame() { return MacroEditorWindow ? CursorFrame() : 0; }

// ---- Controls --------------------------------------------------------------------------------

void PauseUnlessPaused() {
  // TogglePause flips the state, so calling it while already paused would resume the game.
  if (MacroPauseAfterPlayback && !IsPaused()) TogglePause();
}

void OnButtonBox(int id) {
  Macro* macro = Current();
  ReadSelection();
  if (!macro || MacroSelectionCount == 0) {
    // The click may already have changed the box, so it is cleared again when there is no frame to
    // apply it to.
    Check(id, false);
    ErrorMessage("Select a frame.");
    return;
  }
  // Every selected frame gets the box's new state for one bit: the bit number is the box's offset
  // from the first button id, the same mapping ShowMacroFrameButtons uses.
  ApplyMacroButton(macro, MacroEditedPlayer, MacroSelection, MacroSelectionCount, id - IDC_MACRO_BUTTON_FIRST,
                   Checked(id));
  RefreshMacroEditor();
  SetFocus(Item(IDC_MACRO_FRAMES));
}

void OnEdit(int id) {
  Macro* macro = Current();
  if (!macro) return;
  int32_t player = MacroEditedPlayer;
  ReadSelection();
  switch (id) {
    case IDC_MACRO_INSERT: {
      // Read before the edit, since the refresh empties and refills the list. The same row is then
      // selected at the insertion point.
      int32_t cursor = CursorFrame();
      InsertMacroFrame(macro, player, cursor);
      SelectOnly(cursor);
      ClearButtonBoxes();
      break;
    }
    case IDC_MACRO_COPY:
      CopyMacroFrames(*macro, player, MacroSelection, MacroSelectionCount);
      return;
    case IDC_MACRO_CUT:
      CopyMacroFrames(*macro, player, MacroSelection, MacroSelectionCount);
      // The copy must come before the deletion, which takes away the frames it reads.
      DeleteMacroFrames(macro, player, MacroSelection, MacroSelectionCount);
      // The stored indexes would now point at the frames that moved up, and the refresh would
      // select those.
      MacroSelectionCount = 0;
      break;
    case IDC_MACRO_PASTE: {
      int32_t cursor = CursorFrame();
      PasteMacroFrames(macro, player, cursor);
      SelectOnly(cursor);
      break;
    }
    case IDC_MACRO_CLEAR:
      if (MacroSelectionCount == 0) {
        ErrorMessage("Select a frame.");
        return;
      }
      ClearMacroFrames(macro, player, MacroSelection, MacroSelectionCount);
      ClearButtonBoxes();
      break;
    case IDC_MACRO_CLEAR_ALL:
      // Takes no player and no selection, unlike the other edits, so it needs no selected frame.
      ClearAllMacroFrames(macro);
      ClearButtonBoxes();
      break;
  }
  RefreshMacroEditor();
}

void OnLengthChanged() {
  if (FillingLength) return;
  Macro* macro = Current();
  if (!macro) return;
  char text[8] = {};
  GetDlgItemTextA(MacroEditorWindow, IDC_MACRO_LENGTH, text, sizeof(text));
  SetMacroLengthFromText(macro, text);
  RefreshMacroEditor();
  HWND edit = Item(IDC_MACRO_LENGTH);
  int end = GetWindowTextLengthA(edit);
  // The refresh has rewritten the field, so the caret is put back at the end. Otherwise the next
  // digit of a number being typed would land in the wrong place.
  SendMessageA(edit, EM_SETSEL, end, end);
}

void OnLengthSpin(int code) {
  Macro* macro = Current();
  if (!macro) return;
  if (code == SB_LINEUP)
    macro->length++;
  else if (code == SB_LINEDOWN && macro->length > 0)
    macro->length--;
  else
    return;
  // Stores first, so a name still being edited isn't overwritten by the refresh. There is no upper
  // limit above; the refresh runs CutMacroLength before it shows the length or walks the frames.
  StoreAndRefresh();
}

void SaveMacroFileDialog() {
  char path[kMacroPathSize] = {};
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = MacroEditorWindow;
  ofn.lpstrFilter = kSaveFilter;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof(path);
  ofn.lpstrDefExt = "zma";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  ZELVD_SilenceSound();
  // Zero means that no file was chosen, so nothing is written.
  if (!GetSaveFileNameA(&ofn)) return;
  if (!WriteMacroFile(path)) ErrorMessage("Could not open file for writing.");
}

void LoadMacroFileDialog() {
  char path[kMacroPathSize] = {};
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = MacroEditorWindow;
  ofn.lpstrFilter = kLoadFilter;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof(path);
  ofn.lpstrDefExt = "zma";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  ZELVD_SilenceSound();
  if (!GetOpenFileNameA(&ofn)) return;
  // If reading fails the window isn't redrawn.
  if (ReadMacroFile(path)) RefreshMacroEditor();
}

void OnCommand(int id, int code) {
  switch (id) {
    // Ids 1 and 2 are also what Enter and Escape send (code 0): only the notifications count.
    case IDC_MACRO_COMBO:
      if (code == CBN_SELCHANGE) {
        LRESULT sel = SendMessageA(Item(IDC_MACRO_COMBO), CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL is negative without a selection; the current macro then stays. The refresh
        // loads the fields of the chosen one.
        if (sel >= 0 && sel < kMacroCount) CurrentMacro = int32_t(sel);
        RefreshMacroEditor();
      }
      return;
    case IDC_MACRO_FRAMES:
      if (code == LBN_SELCHANGE) {
        ReadSelection();
        ShowMacroFrameButtons(CursorFrame());
      }
      return;
    case IDC_MACRO_PLAYER:
      if (code == CBN_SELCHANGE) {
        // Taken before the refresh rebuilds the list, so the same frame numbers stay selected when
        // the other player's frames appear.
        ReadSelection();
        LRESULT sel = SendMessageA(Item(IDC_MACRO_PLAYER), CB_GETCURSEL, 0, 0);
        if (sel == 0 || sel == 1) MacroEditedPlayer = int32_t(sel);
        RefreshMacroEditor();
        SetFocus(Item(IDC_MACRO_FRAMES));
        ShowMacroFrameButtons(CursorFrame());
      }
      return;
    case IDC_MACRO_NAME:
      if (code == EN_KILLFOCUS) StoreAndRefresh();
      return;
    case IDC_MACRO_LENGTH:
      if (code == EN_CHANGE) OnLengthChanged();
      return;
  }
  if (code != BN_CLICKED) return;
  if (id >= IDC_MACRO_BUTTON_FIRST && id <= IDC_MACRO_BUTTON_LAST) {
    OnButtonBox(id);
    return;
  }
  switch (id) {
    case IDC_MACRO_ENABLED:
      StoreAndRefresh();
      break;
    case IDC_MACRO_SHORTCUT:
      PendingMacroShortcut = CaptureSingleKey(MacroEditorWindow, "Shortcut");
      // The window may be closed while the key capture waits, and storing would then read controls
      // that are gone.
      if (MacroEditorWindow) StoreAndRefresh();
      break;
    case IDC_MACRO_INSERT:
    case IDC_MACRO_CUT:
    case IDC_MACRO_COPY:
    case IDC_MACRO_PASTE:
    case IDC_MACRO_CLEAR:
    case IDC_MACRO_CLEAR_ALL:
      OnEdit(id);
      break;
    case IDC_MACRO_PLAY:
      // MacroPlaying alone isn't enough, since a recording can have it set too. During a recording
      // neither branch runs.
      if (MacroPlaying && !MacroRecording) {
        StopMacroPlayback();
        PauseUnlessPaused();
      } else if (!MacroPlaying) {
        StartMacroPlayback();
      }
      break;
    case IDC_MACRO_RECORD:
      if (MacroRecording) {
        StopMacroRecording();
        PauseUnlessPaused();
      } else if (!MacroPlaying) {
        StartMacroRecording(-1);
      }
      RefreshMacroEditor();
      break;
    case IDC_MACRO_FRAME_ADVANCE:
      MacroFrameAdvance = Checked(IDC_MACRO_FRAME_ADVANCE);
      // The pause option can be chosen only while frame advance is off. OpenWindow applies the
      // same rule at the start.
      EnableWindow(Item(IDC_MACRO_PAUSE_AFTER), !MacroFrameAdvance);
      break;
    case IDC_MACRO_PAUSE_AFTER:
      MacroPauseAfterPlayback = Checked(IDC_MACRO_PAUSE_AFTER);
      break;
    case IDC_MACRO_SKIP_PLAYER:
      MacroSkipPlayer[MacroEditedPlayer] = Checked(IDC_MACRO_SKIP_PLAYER);
      break;
    case IDC_MACRO_LOAD:
      LoadMacroFileDialog();
      break;
    case IDC_MACRO_SAVE:
      SaveMacroFileDialog();
      break;
  }
}

void OpenWindow(HWND dialog) {
  // Must come first: CreateDialogA hasn't returned yet, and Item and Check find the controls
  // through this variable.
  MacroEditorWindow = dialog;
  SetWindowTextA(dialog, kMacroEditorTitle);
  HWND player = GetDlgItem(dialog, IDC_MACRO_PLAYER);
  SendMessageA(player, CB_ADDSTRING, 0, LPARAM("Controller #1"));
  SendMessageA(player, CB_ADDSTRING, 0, LPARAM("Controller #2"));
  SendMessageA(player, CB_SETCURSEL, WPARAM(MacroEditedPlayer), 0);
  Check(IDC_MACRO_FRAME_ADVANCE, MacroFrameAdvance);
  Check(IDC_MACRO_PAUSE_AFTER, MacroPauseAfterPlayback);
  EnableWindow(Item(IDC_MACRO_PAUSE_AFTER), !MacroFrameAdvance);
  // Created at the first opening and kept in the static handle, so later windows use the same
  // font.
  if (!FrameListFont)
    FrameListFont = CreateFontA(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
  if (FrameListFont) SendMessageA(Item(IDC_MACRO_FRAMES), WM_SETFONT, WPARAM(FrameListFont), TRUE);
  // From here on the player can update the window. Each callback checks MacroEditorWindow itself,
  // so a call without a window does nothing.
  MacroView.setTitle = ShowTitle;
  MacroView.showRunState = ShowRunState;
  MacroView.showRecordedFrames = ShowRecordedFrames;
  MacroView.refresh = RefreshFromStep;
  MacroView.cursorFrame = ViewCursorFrame;
  ShowRunState();
  RefreshMacroEditor();
}

}  // namespace

INT_PTR CALLBACK MacroEditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      OpenWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      // Ignores commands sent before WM_INITDIALOG has set the window or after CloseMacroEditor
      // has cleared it.
      if (MacroEditorWindow == dialog) OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_VSCROLL:
      if (MacroEditorWindow == dialog && HWND(lParam) == GetDlgItem(dialog, IDC_MACRO_LENGTH_SPIN))
        OnLengthSpin(LOWORD(wParam));
      return TRUE;
    case WM_CLOSE:
    case WM_QUIT:
      CloseMacroEditor();
      return TRUE;
  }
  return FALSE;
}

void RefreshMacroEditor() {
  if (!MacroEditorWindow) return;
  Check(IDC_MACRO_SKIP_PLAYER, MacroSkipPlayer[MacroEditedPlayer]);
  HWND combo = Item(IDC_MACRO_COMBO);
  SendMessageA(combo, WM_SETREDRAW, FALSE, 0);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (int32_t i = 0; i < kMacroCount; i++) {
    char text[96];
    FormatMacroComboItem(i, text, sizeof(text));
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(text));
  }
  // Refilling the combo drops its selection, so the current macro is chosen again.
  SendMessageA(combo, CB_SETCURSEL, WPARAM(CurrentMacro), 0);
  SendMessageA(combo, WM_SETREDRAW, TRUE, 0);
  if (Macro* macro = Current()) {
    // Runs before ShowLength and FillMacroFrameList, which both rely on length.
    CutMacroLength(macro);
    char name[kMacroNameSize];
    std::memcpy(name, macro->name, sizeof(name));
    name[kMacroNameSize - 1] = '\0';
    SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_NAME, name);
    ShowLength(*macro);
    Check(IDC_MACRO_ENABLED, !macro->disabled);
    // The shortcut the next store keeps is this macro's own until another is captured.
    PendingMacroShortcut = macro->shortcut;
    char label[64];
    FormatMacroShortcutLabel(macro->shortcut, label, sizeof(label));
    SetDlgItemTextA(MacroEditorWindow, IDC_MACRO_SHORTCUT_TEXT, label);
  }
  FillMacroFrameList();
}

void ShowMacroEditor() {
  if (MacroEditorWindow) {
    SetFocus(MacroEditorWindow);
    return;
  }
  ClearMacros();
  MacroSelectionCount = 0;
  // The handle isn't taken from the return value, because OpenWindow stores it during
  // WM_INITDIALOG. If the creation fails before that, MacroEditorWindow stays null.
  CreateDialogA(ModuleInstance, "MACROEDIT", nullptr, MacroEditorProc);
}

void CloseMacroEditor() {
  if (!MacroEditorWindow) return;
  // Reads the name and enabled controls, so it has to run while the window still exists.
  StoreMacroOptions();
  // Nothing could stop a playback or recording once the window is gone.
  StopMacroEditorRun();
  // Cleared only after the run has stopped, so its last reports can still reach the window.
  MacroView = {};
  HWND window = MacroEditorWindow;
  // Cleared before the destruction, so a focus change it causes doesn't store the options again
  // from a window that is going away.
  MacroEditorWindow = nullptr;
  DestroyWindow(window);
}
