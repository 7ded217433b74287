// The palette, video, timing, interface and directory dialogs, and the helpers every
// configuration dialog uses: numbers in fields, the palette file and the folder browser.
// <windows.h> (through frontend.h) before the common-control, dialog and shell headers.
// clang-format off
#include "drivers/windows/config/config_dialogs.h"
#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>
#include <shlobj.h>
// clang-format on

#include <iterator>

#include "core/machine/driver.h"
#include "core/ppu/palette.h"
#include "drivers/common/settings/config_rules.h"
#include "drivers/common/settings/directories.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/video/video.h"

// Moves settings into dialog controls when a dialog opens and back out of them when it closes. The
// video, timing, interface and directory dialogs are modal, so edits stay in the controls until
// closing; for video and timing the function that opened the dialog then puts the new settings
// into effect. The palette dialog is modeless and changes tint, hue and palette while it stays
// open, with PaletteConfigWindow limiting it to one instance. Control ids formed from a first id
// plus an index must stay consecutive and in the order of the arrays they match.
HWND PaletteConfigWindow = nullptr;

namespace {

// Combo boxes store positions in these tables, not the text or the number shown: selection 2 here
// means "24". Reordering a table changes the meaning of the stored values.
const char* const kBitsNames[] = {"8", "16", "24", "32"};
const char* const kSpecialNames[] = {"<none>", "hq2x", "Scale2x", "hq3x", "Scale3x"};
// Windowed sync offers the first three.
const char* const kSyncNames[] = {"<none>", "Wait for VBlank", "Lazy wait for VBlank", "Double Buffering"};
// Indexed like OverrideDirs and the edit and browse controls, so entry 3, "Save States", titles
// the browser opened by the button with id IDC_DIR_BROWSE_FIRST + 3.
const char* const kFolderTitles[kOverrideKeyCount] = {
    "Cheats", "Miscellaneous", "Nonvolatile Game Data", "Save States", "Screen Snapshots", "Base Directory"};

// Any nonzero value counts as on, so callers can pass a masked option word without reducing it to
// 1 first.
void Check(HWND dialog, int id, int32_t on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
int32_t Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Adds the items and then selects, since a selection can only name an item already in the list. An
// index outside the list leaves nothing selected, which ComboSelection reports as -1.
void FillCombo(HWND dialog, int id, const char* const* items, int count, int32_t selection) {
  for (int i = 0; i < count; i++) SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, LPARAM(items[i]));
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(selection), 0);
}
int32_t ComboSelection(HWND dialog, int id) {
  return int32_t(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));  // CB_ERR (-1) when none
}

// A number field read signed ("-640" is -640, for the closing rules to hold); text that is no
// number reads as 0.
int32_t ReadSigned(HWND dialog, int id) { return int32_t(GetDlgItemInt(dialog, id, nullptr, TRUE)); }

// Modal dialogs apply when closed, however they are closed.
bool IsCloseCommand(UINT message, WPARAM wParam) {
  return message == WM_CLOSE ||
         (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL));
}

// ---- Palette ---------------------------------------------------------------------------------

void ApplyTintHue(HWND dialog) {
  // Reads both sliders whichever one moved, because the core takes tint and hue together. The
  // settings are updated as well, so the next configuration write keeps the new values.
  NtscTintSetting = int32_t(SendDlgItemMessageA(dialog, IDC_PAL_TINT, TBM_GETPOS, 0, 0));
  NtscHueSetting = int32_t(SendDlgItemMessageA(dialog, IDC_PAL_HUE, TBM_GETPOS, 0, 0));
  SetNtscTintHue(NtscColor, NtscTintSetting, NtscHueSetting);
}

// Shows the tint and hue the core is using now, not the saved settings.
void InitPaletteConfig(HWND dialog) {
  Check(dialog, IDC_PAL_NTSC_ENABLED, NtscColor);
  int32_t tint = 0;
  int32_t hue = 0;
  GetNtscTintHue(&tint, &hue);
  // The range has to be set before the positions: a trackbar starts with 0 to 100 and would cut a
  // position of 120 down to 100.
  for (int id : {IDC_PAL_TINT, IDC_PAL_HUE})
    SendDlgItemMessageA(dialog, id, TBM_SETRANGE, TRUE, MAKELPARAM(0, 128));
  SendDlgItemMessageA(dialog, IDC_PAL_TINT, TBM_SETPOS, TRUE, tint);
  SendDlgItemMessageA(dialog, IDC_PAL_HUE, TBM_SETPOS, TRUE, hue);
  EnableWindow(GetDlgItem(dialog, IDC_PAL_RESET), (EmuOptions & EOPT_CUSTOM_PALETTE) != 0);
}

void PaletteCommand(HWND dialog, int id) {
  switch (id) {
    case IDC_PAL_NTSC_ENABLED:
      // The setting is flipped and the box redrawn from it, so the mark follows the setting and
      // not the control's own state.
      NtscColor = !NtscColor;
      Check(dialog, IDC_PAL_NTSC_ENABLED, NtscColor);
      ApplyTintHue(dialog);
      break;
    case IDC_PAL_LOAD:
      ZELVD_SilenceSound();
      // A cancelled or failed load leaves the reset button as it was.
      if (LoadPaletteFile()) EnableWindow(GetDlgItem(dialog, IDC_PAL_RESET), TRUE);
      break;
    case IDC_PAL_RESET:
      SetCustomPalette(nullptr);
      // Clearing the bit matters beyond this session: start-up hands CustomPaletteSetting to the
      // core again whenever the bit is set.
      EmuOptions &= ~EOPT_CUSTOM_PALETTE;
      EnableWindow(GetDlgItem(dialog, IDC_PAL_RESET), FALSE);
      break;
    case IDOK:
    case IDCANCEL:
      DestroyWindow(dialog);
      break;
  }
}

// ---- Video -----------------------------------------------------------------------------------

void ShowVideoValues(HWND dialog, const VideoDialogValues& v) {
  FillCombo(dialog, IDC_VIDEO_MODE, VideoModeNames, kVideoModeCount, v.mode);
  Check(dialog, IDC_VIDEO_FULLSCREEN, v.fullScreen);
  Check(dialog, IDC_VIDEO_FULLSCREEN_ON_LOAD, v.fullScreenOnLoad);
  // Passing 3 leaves out "Double Buffering", the fourth name, which is offered for full screen
  // only.
  FillCombo(dialog, IDC_VIDEO_WINDOWED_SYNC, kSyncNames, 3, v.windowedSync);
  FillCombo(dialog, IDC_VIDEO_FULLSCREEN_SYNC, kSyncNames, 4, v.fullScreenSync);
  Check(dialog, IDC_VIDEO_CLIP_SIDES, v.clipSides);
  Check(dialog, IDC_VIDEO_NO_ACCEL_WINDOWED, v.noAccelWindowed);
  Check(dialog, IDC_VIDEO_NO_ACCEL_FULLSCREEN, v.noAccelFullScreen);
  SetDlgItemInt(dialog, IDC_VIDEO_WIDTH, v.width, TRUE);
  SetDlgItemInt(dialog, IDC_VIDEO_HEIGHT, v.height, TRUE);
  FillCombo(dialog, IDC_VIDEO_BITS, kBitsNames, 4, v.bitsSelection);
  // Clears every radio button with an id from IDC_VIDEO_SCALE to IDC_VIDEO_STRETCH before marking
  // one, so ids in that span must belong to this pair. Reading back needs only the stretch button.
  CheckRadioButton(dialog, IDC_VIDEO_SCALE, IDC_VIDEO_STRETCH,
                   v.stretch ? IDC_VIDEO_STRETCH : IDC_VIDEO_SCALE);
  SetDlgItemInt(dialog, IDC_VIDEO_XSCALE, v.xscale, TRUE);
  SetDlgItemInt(dialog, IDC_VIDEO_YSCALE, v.yscale, TRUE);
  FillCombo(dialog, IDC_VIDEO_CUSTOM_SPECIAL, kSpecialNames, 5, v.customSpecial);
  FillCombo(dialog, IDC_VIDEO_WINDOWED_SPECIAL, kSpecialNames, 5, v.windowedSpecial);
  Check(dialog, IDC_VIDEO_INTEGRAL, v.integralScale);
  Check(dialog, IDC_VIDEO_ASPECT, v.aspectCorrection);
  FormatDialogNumber(dialog, IDC_VIDEO_SCALE_X, v.scaleX);
  FormatDialogNumber(dialog, IDC_VIDEO_SCALE_Y, v.scaleY);
  FormatDialogNumber(dialog, IDC_VIDEO_ASPECT_W, v.aspectW);
  FormatDialogNumber(dialog, IDC_VIDEO_ASPECT_H, v.aspectH);
  for (int i = 0; i < 4; i++) SetDlgItemInt(dialog, IDC_VIDEO_LINE_FIRST + i, v.lines[i], TRUE);
  Check(dialog, IDC_VIDEO_NO_SPRITE_LIMIT, v.noSpriteLimit);
}

// The counterpart of ShowVideoValues: a field added to one must be added to the other, or closing
// the dialog hands on the zero set by the initialiser. Values are taken as typed, with no limits
// applied here, and a combo without a selection gives -1.
VideoDialogValues ReadVideoValues(HWND dialog) {
  VideoDialogValues v = {};
  v.mode = ComboSelection(dialog, IDC_VIDEO_MODE);
  v.fullScreen = Checked(dialog, IDC_VIDEO_FULLSCREEN);
  v.fullScreenOnLoad = Checked(dialog, IDC_VIDEO_FULLSCREEN_ON_LOAD);
  v.windowedSync = ComboSelection(dialog, IDC_VIDEO_WINDOWED_SYNC);
  v.fullScreenSync = ComboSelection(dialog, IDC_VIDEO_FULLSCREEN_SYNC);
  v.clipSides = Checked(dialog, IDC_VIDEO_CLIP_SIDES);
  v.noAccelWindowed = Checked(dialog, IDC_VIDEO_NO_ACCEL_WINDOWED);
  v.noAccelFullScreen = Checked(dialog, IDC_VIDEO_NO_ACCEL_FULLSCREEN);
  v.width = ReadSigned(dialog, IDC_VIDEO_WIDTH);
  v.height = ReadSigned(dialog, IDC_VIDEO_HEIGHT);
  v.bitsSelection = ComboSelection(dialog, IDC_VIDEO_BITS);
  v.stretch = Checked(dialog, IDC_VIDEO_STRETCH);
  v.xscale = ReadSigned(dialog, IDC_VIDEO_XSCALE);
  v.yscale = ReadSigned(dialog, IDC_VIDEO_YSCALE);
  v.customSpecial = ComboSelection(dialog, IDC_VIDEO_CUSTOM_SPECIAL);
  v.integralScale = Checked(dialog, IDC_VIDEO_INTEGRAL);
  v.aspectCorrection = Checked(dialog, IDC_VIDEO_ASPECT);
  v.windowedSpecial = ComboSelection(dialog, IDC_VIDEO_WINDOWED_SPECIAL);
  v.scaleX = ReadDialogNumber(dialog, IDC_VIDEO_SCALE_X);
  v.scaleY = ReadDialogNumber(dialog, IDC_VIDEO_SCALE_Y);
  v.aspectW = ReadDialogNumber(dialog, IDC_VIDEO_ASPECT_W);
  v.aspectH = ReadDialogNumber(dialog, IDC_VIDEO_ASPECT_H);
  for (int i = 0; i < 4; i++) v.lines[i] = ReadSigned(dialog, IDC_VIDEO_LINE_FIRST + i);
  v.noSpriteLimit = Checked(dialog, IDC_VIDEO_NO_SPRITE_LIMIT);
  return v;
}

// ---- Timing and interface: check boxes of option bits ------------------------------------------

struct OptionBox {
  int id;
  // Points at the live settings word, so a table row both shows and stores its option without code
  // of its own.
  int32_t* word;
  // Mask within the word, not a bit number.
  int32_t bit;
};
const OptionBox kTimingBoxes[] = {{IDC_TIMING_HIGH_PRIORITY, &EmuOptions, EOPT_HIGH_PRIORITY},
                                  {IDC_TIMING_NO_THROTTLE, &EmuOptions, EOPT_NO_THROTTLE}};
const OptionBox kGuiBoxes[] = {{IDC_GUI_OPEN_AT_START, &EmuOptions, EOPT_OPEN_DIALOG_AT_START},
                               {IDC_GUI_HIDE_MENU, &EmuOptions, EOPT_HIDE_MENU},
                               {IDC_GUI_CONFIRM_EXIT, &GuiOptions, GOPT_CONFIRM_EXIT},
                               {IDC_GUI_NO_SCREEN_SAVER, &GuiOptions, GOPT_NO_SCREEN_SAVER}};

// Shared procedure for dialogs made only of option boxes; N comes from the table, so a new option
// needs just a row there and a control in the dialog. Returning FALSE leaves other messages to the
// system's default handling.
template <size_t N>
INT_PTR OptionDialogMessage(HWND dialog, UINT message, WPARAM wParam, const OptionBox (&boxes)[N]) {
  if (message == WM_INITDIALOG) {
    for (const OptionBox& box : boxes) Check(dialog, box.id, *box.word & box.bit);
    return TRUE;
  }
  if (IsCloseCommand(message, wParam)) {
    // Only the box's own bit changes, since the word also holds options from other dialogs. With a
    // word of 5 and a bit of 4, unchecking gives 1 and checking leaves 5.
    for (const OptionBox& box : boxes)
      *box.word = Checked(dialog, box.id) ? (*box.word | box.bit) : (*box.word & ~box.bit);
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}

// ---- Directories -------------------------------------------------------------------------------

void InitDirConfig(HWND dialog) {
  for (int i = 0; i < kOverrideKeyCount; i++) {
    // The limit applies to typing, and matches the buffer StoreDirConfig reads into, so a typed
    // path comes back whole.
    SendDlgItemMessageA(dialog, IDC_DIR_EDIT_FIRST + i, EM_SETLIMITTEXT, kDirectoryFieldChars, 0);
    SetDlgItemTextA(dialog, IDC_DIR_EDIT_FIRST + i, OverrideDirs[i] ? OverrideDirs[i] : "");
  }
  Check(dialog, IDC_DIR_SNAPSHOT_NAMES, EmuOptions & EOPT_SNAPSHOT_GAME_NAME);
}

void StoreDirConfig(HWND dialog) {
  // The pointers handed to ApplyDirectoryDialog refer to this stack array and are valid only until
  // this function returns. Each row has one byte more than the field limit for the terminator.
  char texts[kOverrideKeyCount][kDirectoryFieldChars + 1];
  const char* pointers[kOverrideKeyCount];
  for (int i = 0; i < kOverrideKeyCount; i++) {
    GetDlgItemTextA(dialog, IDC_DIR_EDIT_FIRST + i, texts[i], kDirectoryFieldChars + 1);
    pointers[i] = texts[i];
  }
  ApplyDirectoryDialog(pointers, Checked(dialog, IDC_DIR_SNAPSHOT_NAMES));
}

}  // namespace

// ---- Shared helpers ----------------------------------------------------------------------------

void FormatDialogNumber(HWND dialog, int control, double value) {
  char text[64];
  FormatDialogNumberText(value, text, sizeof text);
  SetDlgItemTextA(dialog, control, text);
}

double ReadDialogNumber(HWND dialog, int control) {
  char text[kDialogNumberChars + 1] = "";
  GetDlgItemTextA(dialog, control, text, sizeof text);
  return ParseDialogNumber(text);
}

int32_t LoadPaletteFile() {
  char path[MAX_PATH] = "";
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = PaletteConfigWindow;
  dialog.hInstance = ModuleInstance;
  dialog.lpstrTitle = "Zelvar Open Palette File...";
  // Pairs of description and pattern, each ended by a null. The list itself needs a second null at
  // the end, which the literal's own terminator supplies.
  dialog.lpstrFilter = "All usable files(*.pal)\0*.pal\0All files (*.*)\0*.*\0";
  dialog.lpstrFile = path;
  dialog.nMaxFile = sizeof(path);
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  // Cancelling returns 0 before any palette is touched.
  if (!GetOpenFileNameA(&dialog)) return 0;
  return LoadPaletteFromPath(path);
}

// Returns 1 with the path in buffer, or 0 with buffer emptied. The buffer must hold MAX_PATH
// characters, because SHGetPathFromIDListA takes no size.
int32_t BrowseForFolder(HWND owner, const char* title, char* buffer) {
  buffer[0] = 0;
  // A thread that already initialised OLE gets S_FALSE, which counts as success and still needs
  // the matching OleUninitialize below.
  if (FAILED(OleInitialize(nullptr))) return 0;
  char displayName[MAX_PATH] = "";
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = displayName;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  int32_t chosen = 0;
  if (LPITEMIDLIST folder = SHBrowseForFolderA(&info)) {
    chosen = SHGetPathFromIDListA(folder, buffer) ? 1 : 0;
    // The shell allocates the item list and the caller must free it, even when it could not be
    // turned into a path.
    CoTaskMemFree(folder);
  }
  OleUninitialize();
  if (!chosen) buffer[0] = 0;
  return chosen;
}

// ---- Dialog procedures -------------------------------------------------------------------------

INT_PTR CALLBACK PaletteConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      // Recorded before the controls are filled, so the handle is already valid for anything that
      // runs during initialisation.
      PaletteConfigWindow = dialog;
      InitPaletteConfig(dialog);
      return TRUE;
    case WM_HSCROLL:
      // Sent as a slider moves, so the picture's colours follow the drag without waiting for the
      // dialog to close.
      ApplyTintHue(dialog);
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) PaletteCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      // A modeless dialog ends with DestroyWindow; EndDialog is for those started with DialogBoxA.
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      // Both ways of closing pass through here, so the handle is cleared in one place and
      // ShowPaletteConfig can create the dialog again.
      if (PaletteConfigWindow == dialog) PaletteConfigWindow = nullptr;
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK VideoConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    ShowVideoValues(dialog, VideoDialogFromSettings());
    return TRUE;
  }
  if (IsCloseCommand(message, wParam)) {
    // The controls must be read before EndDialog, while the dialog still exists.
    ApplyVideoDialog(ReadVideoValues(dialog));
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK TimingConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return OptionDialogMessage(dialog, message, wParam, kTimingBoxes);
}

INT_PTR CALLBACK GuiConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return OptionDialogMessage(dialog, message, wParam, kGuiBoxes);
}

INT_PTR CALLBACK DirConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDirConfig(dialog);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) >= IDC_DIR_BROWSE_FIRST &&
      LOWORD(wParam) < IDC_DIR_BROWSE_FIRST + kOverrideKeyCount) {
    int index = LOWORD(wParam) - IDC_DIR_BROWSE_FIRST;
    char folder[MAX_PATH];
    // A cancelled browse keeps the text already in the field. A chosen folder only fills the
    // field; it is stored with the others on closing.
    if (BrowseForFolder(dialog, kFolderTitles[index], folder))
      SetDlgItemTextA(dialog, IDC_DIR_EDIT_FIRST + index, folder);
    return TRUE;
  }
  if (IsCloseCommand(message, wParam)) {
    StoreDirConfig(dialog);
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}

// ---- Menu entries ------------------------------------------------------------------------------

void ShowPaletteConfig() {
  // An open dialog gets the focus instead of a second copy, which would take over the single
  // handle.
  if (PaletteConfigWindow) {
    SetFocus(PaletteConfigWindow);
    return;
  }
  CreateDialogA(ModuleInstance, "PALCONFIG", nullptr, PaletteConfigProc);
}

void ShowVideoConfig() {
  DialogBoxA(ModuleInstance, "VIDEOCONFIG", MainWindow, VideoConfigProc);
  // DialogBoxA returns only after the dialog has closed, so from here on the settings hold the new
  // values.
  ApplyVideoOptions();
  if (FullScreen) {
    GoFullScreen();
  } else {
    // While this is set, ProcessWindowEvents does not answer a desktop mode change with a
    // SetVideoMode call of its own.
    VideoModeChanging = 1;
    SetVideoMode(0);
    VideoModeChanging = 0;
  }
}

void ShowTimingConfig() {
  DialogBoxA(ModuleInstance, "TIMINGCONFIG", MainWindow, TimingConfigProc);
  // The priority option takes effect only when handed to the thread, so it is applied again after
  // each visit, changed or not.
  ApplyThreadPriority();
}

void ShowGuiConfig() { DialogBoxA(ModuleInstance, "GUICONFIG", MainWindow, GuiConfigProc); }

void ShowDirectoriesConfig() { DialogBoxA(ModuleInstance, "DIRCONFIG", MainWindow, DirConfigProc); }
