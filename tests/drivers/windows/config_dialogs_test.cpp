// The configuration dialogs under Wine with their real templates: each shows a known
// settings record, the modeless palette and sound dialogs apply every change at once, and
// the modal ones apply what their controls hold when closed. The modal dialogs are also
// opened from their menu items and closed from a timer while their modal loop runs.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>
// <windows.h> before the common controls.
#include <commctrl.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/input/input.h"
#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "core/ppu/palette.h"
#include "drivers/common/input/input_logic.h"
#include "drivers/common/settings/config_rules.h"
#include "drivers/common/settings/directories.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/config/config_dialogs.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/sound/sound.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

// A control with no text, or one that is missing, gives "" because the buffer starts empty. Longer
// text is cut to 511 characters and the terminator.
std::string Text(HWND dialog, int id) {
  char text[512] = "";
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return text;
}
// A box in the third, indeterminate state counts as not checked here.
bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
bool IsEnabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
LRESULT Send(HWND dialog, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}
// With nothing selected the combo answers CB_ERR, which is -1, so an empty selection can't pass
// for item 0.
int Selection(HWND dialog, int id) { return int(Send(dialog, id, CB_GETCURSEL)); }
int Position(HWND dialog, int id) { return int(Send(dialog, id, TBM_GETPOS)); }
// CB_GETLBTEXT is given no buffer size, so the item's text must be shorter than 128 characters. An
// index out of range leaves the buffer as it was and gives "".
std::string ComboText(HWND dialog, int id, int item) {
  char text[128] = "";
  Send(dialog, id, CB_GETLBTEXT, WPARAM(item), LPARAM(text));
  return text;
}
// The command goes straight to the dialog procedure and the button itself sees no click, so an
// automatic check box does not toggle. A check mark read after Click is therefore what the dialog
// set from its settings. Where a dialog reads its boxes on closing, the tests use CheckDlgButton
// first.
void Click(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
// CB_SETCURSEL sends no notification to the parent, so CBN_SELCHANGE has to follow by hand or the
// dialog would not learn of the choice.
void Choose(HWND dialog, int id, int item) {
  Send(dialog, id, CB_SETCURSEL, WPARAM(item));
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
}
// TBM_SETPOS moves the thumb silently; the scroll message is what makes the dialog read the new
// position. The caller passes WM_HSCROLL or WM_VSCROLL to suit the trackbar, and lParam tells the
// dialog which trackbar moved.
void MoveTrackbar(HWND dialog, int id, int position, UINT scroll) {
  Send(dialog, id, TBM_SETPOS, TRUE, position);
  SendMessageA(dialog, scroll, MAKEWPARAM(TB_ENDTRACK, 0), LPARAM(GetDlgItem(dialog, id)));
}
// Creates a modal dialog's window without its modal loop, so the test can go on and work the
// controls directly. EndDialog does not destroy a window made this way, which is why the callers
// end with DestroyWindow.
HWND OpenModal(const char* name, DLGPROC proc) {
  return CreateDialogParamA(ModuleInstance, name, nullptr, proc, 0);
}

// The process id keeps test processes running side by side apart. What is left from an earlier run
// is removed first, so asking twice for the same name in one process empties the first folder.
// GetTempPathA ends its result with a backslash, so none is added.
std::string TempDir(const char* name) {
  char base[MAX_PATH];
  GetTempPathA(sizeof(base), base);
  std::string dir = std::string(base) + "zelvar-cfgdlg-" + std::to_string(GetCurrentProcessId()) + "-" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
// INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so a missing path would pass
// for a folder without the first comparison.
bool IsDir(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The settings and the dialog handles are globals shared by all tests in the process, so they are
// reset both before and after each test.
class WindowsGuiConfigDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip here leaves out the test body, but TearDown still runs and must cope with windows
    // that were never opened.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    InitCommonControls();
    // The dialog templates are looked up in the test executable itself, so they have to be linked
    // into it.
    ModuleInstance = GetModuleHandleA(nullptr);
    ResetSettings();
    driver_double::Reset();
  }
  void TearDown() override {
    // A failed ASSERT leaves the test at once, perhaps with a modeless dialog open. It is closed
    // here so that the next test does not find the old window.
    if (PaletteConfigWindow) DestroyWindow(PaletteConfigWindow);
    if (SoundConfigWindow) DestroyWindow(SoundConfigWindow);
    ShutdownSound();
    SetCustomPalette(nullptr);
    ResetSettings();
    // Undoes the tint and hue passed by the palette test.
    SetNtscTintHue(0, 56, 72);
    ApplyScanlineRanges();
  }
};

// Starts from values that differ from those TearDown restores, so the trackbars can't match by
// showing defaults.
TEST_F(WindowsGuiConfigDialogs, PaletteDialogAppliesTintHueAndThePaletteAtOnce) {
  NtscColor = 1;
  SetNtscTintHue(1, 40, 90);
  // The option bit alone is set, with no palette loaded; that is enough for the reset button to be
  // enabled.
  EmuOptions |= EOPT_CUSTOM_PALETTE;
  RunMenuCommand(nullptr, IDM_CONFIG_PALETTE);
  HWND dialog = PaletteConfigWindow;
  ASSERT_NE(dialog, nullptr);
  RunMenuCommand(nullptr, IDM_CONFIG_PALETTE);  // opening again keeps the one window
  EXPECT_EQ(PaletteConfigWindow, dialog);
  char title[64] = "";
  GetWindowTextA(dialog, title, sizeof(title));
  EXPECT_STREQ(title, "Palette Configuration");
  EXPECT_TRUE(IsChecked(dialog, IDC_PAL_NTSC_ENABLED));
  EXPECT_EQ(Position(dialog, IDC_PAL_TINT), 40);
  EXPECT_EQ(Position(dialog, IDC_PAL_HUE), 90);
  EXPECT_EQ(Send(dialog, IDC_PAL_TINT, TBM_GETRANGEMAX), 128);
  EXPECT_TRUE(IsEnabled(dialog, IDC_PAL_RESET));

  // Moves the tint from 40 to 100 and expects the hue to stay at 90: applying one trackbar must
  // not disturb the other.
  MoveTrackbar(dialog, IDC_PAL_TINT, 100, WM_HSCROLL);
  int32_t tint = 0;
  int32_t hue = 0;
  GetNtscTintHue(&tint, &hue);
  EXPECT_EQ(NtscTintSetting, 100);
  EXPECT_EQ(tint, 100);
  EXPECT_EQ(hue, 90);
  Click(dialog, IDC_PAL_NTSC_ENABLED);
  EXPECT_EQ(NtscColor, 0);
  EXPECT_EQ(NtscColorEnabled, 0);
  EXPECT_FALSE(IsChecked(dialog, IDC_PAL_NTSC_ENABLED));

  // The reset clears the option bit, points the table back at the built-in palette and disables
  // its own button, as nothing is left to reset.
  Click(dialog, IDC_PAL_RESET);
  EXPECT_EQ(EmuOptions & EOPT_CUSTOM_PALETTE, 0);
  EXPECT_EQ(PaletteTable[0], BuiltInPalette);
  EXPECT_FALSE(IsEnabled(dialog, IDC_PAL_RESET));
  Click(dialog, IDOK);
  EXPECT_EQ(PaletteConfigWindow, nullptr);
}

TEST_F(WindowsGuiConfigDialogs, SoundDialogShowsTheSettingsAndAppliesThemLive) {
  // Sound starts off, so the first rate and quality changes below are checked on the settings
  // alone, before a device is opened.
  SoundEnabled = 0;
  SoundVolume = 100;
  SoundBufferTime = 50;
  SoundRate = 44100;
  SoundQuality = 1;
  SoundOptions = SOPT_SECONDARY_BUFFER | SOPT_GLOBAL_FOCUS;
  RunMenuCommand(nullptr, IDM_CONFIG_SOUND);
  HWND dialog = SoundConfigWindow;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Position(dialog, IDC_SOUND_VOLUME), 50);  // 150 - volume: loud at the top
  EXPECT_EQ(Position(dialog, IDC_SOUND_BUFFER), 50);
  EXPECT_EQ(Send(dialog, IDC_SOUND_BUFFER, TBM_GETRANGEMIN), 15);
  EXPECT_EQ(Send(dialog, IDC_SOUND_BUFFER, TBM_GETRANGEMAX), 200);
  EXPECT_EQ(Text(dialog, IDC_SOUND_BUFFER_TEXT), "50");
  EXPECT_EQ(Selection(dialog, IDC_SOUND_QUALITY), 1);
  EXPECT_EQ(ComboText(dialog, IDC_SOUND_QUALITY, 2), "Highest");
  // The rate list is used by index throughout this test: 1 is 22050, 2 is 44100, 3 is 48000 and 4
  // is 96000.
  EXPECT_EQ(Selection(dialog, IDC_SOUND_RATE), 2);
  EXPECT_EQ(ComboText(dialog, IDC_SOUND_RATE, 4), "96000");
  EXPECT_FALSE(IsChecked(dialog, IDC_SOUND_ENABLED));
  EXPECT_FALSE(IsChecked(dialog, IDC_SOUND_8BIT));
  EXPECT_TRUE(IsChecked(dialog, IDC_SOUND_SECONDARY));
  EXPECT_TRUE(IsChecked(dialog, IDC_SOUND_GLOBAL_FOCUS));
  EXPECT_FALSE(IsChecked(dialog, IDC_SOUND_MUTE_FRAME_ADVANCE));

  // 22050 Hz does not allow "High".
  Choose(dialog, IDC_SOUND_RATE, 1);
  // The rate change alone lowers the quality from 1 to 0, and the setting, the core's copy and the
  // combo box must agree on it.
  EXPECT_EQ(SoundRate, 22050);
  EXPECT_EQ(SoundQuality, 0);
  EXPECT_EQ(CoreSettings.soundQuality, 0);
  EXPECT_EQ(Selection(dialog, IDC_SOUND_QUALITY), 0);
  // "Highest" is refused at this rate as well, so the quality stays at 0.
  Choose(dialog, IDC_SOUND_QUALITY, 2);
  EXPECT_EQ(SoundQuality, 0);

  // Sound on opens the device at the chosen rate; the buffer length moves the latency at once.
  Click(dialog, IDC_SOUND_ENABLED);
  // If the device can't be opened, the first recorded error box becomes the failure message. The
  // rest of the test needs an open device, hence ASSERT.
  ASSERT_EQ(SoundEnabled, 1) << (driver_double::ErrorBoxes.empty() ? "" : driver_double::ErrorBoxes[0]);
  EXPECT_TRUE(IsChecked(dialog, IDC_SOUND_ENABLED));
  EXPECT_EQ(CoreSettings.soundRate, 22050);
  // 22050 * 50 / 1000 is 1102 samples after the integer division. The shift turns samples into
  // bytes: 1102 with a shift of 0, 2204 with a shift of 1.
  EXPECT_EQ(SoundLatencyBytes, (22050u * 50 / 1000) << SampleShift);
  MoveTrackbar(dialog, IDC_SOUND_BUFFER, 120, WM_HSCROLL);
  EXPECT_EQ(SoundBufferTime, 120);
  EXPECT_EQ(Text(dialog, IDC_SOUND_BUFFER_TEXT), "120");
  // 120 ms is 2646 samples. The expected value comes from the shared function, which also takes
  // the size of the open buffer into account.
  EXPECT_EQ(SoundLatencyBytes, ComputeSoundLatencyBytes(22050, 120, SampleShift, SoundBufferBytes));
  EXPECT_EQ(CoreSettings.soundRate, 22050);  // not reopened

  // The volume trackbar is vertical and inverted: position 30 stands for 150 - 30 = 120.
  MoveTrackbar(dialog, IDC_SOUND_VOLUME, 30, WM_VSCROLL);
  EXPECT_EQ(SoundVolume, 120);
  EXPECT_EQ(CoreSettings.soundVolume, 120);

  // A new rate reopens the device with it; "High" is allowed again at 48000 Hz.
  Choose(dialog, IDC_SOUND_RATE, 3);
  EXPECT_EQ(SoundEnabled, 1);
  EXPECT_EQ(CoreSettings.soundRate, 48000);
  Choose(dialog, IDC_SOUND_QUALITY, 1);
  EXPECT_EQ(SoundQuality, 1);
  EXPECT_EQ(CoreSettings.soundQuality, 1);

  Click(dialog, IDC_SOUND_MUTE_FRAME_ADVANCE);
  EXPECT_NE(SoundOptions & SOPT_MUTE_FRAME_ADVANCE, 0);
  EXPECT_EQ(MuteFrameAdvance, 1);
  Click(dialog, IDC_SOUND_8BIT);
  EXPECT_NE(SoundOptions & SOPT_FORCE_8BIT, 0);
  EXPECT_EQ(SoundEnabled, 1);
  EXPECT_EQ(SampleShift, 0);  // reopened with 8-bit samples
  EXPECT_TRUE(IsChecked(dialog, IDC_SOUND_8BIT));

  // Which boxes open the device again: all but "Mute frame advance.", which the core reads
  // as it is. A reopening starts the ring afresh, so a write position left at 1234 tells.
  struct BoxCase {
    // One check box: its control, the bit of SoundOptions it toggles, and whether a click must
    // open the device again.
    int box;
    int32_t bit;
    bool reopens;
  };
  const BoxCase boxes[] = {{IDC_SOUND_MUTE_FRAME_ADVANCE, SOPT_MUTE_FRAME_ADVANCE, false},
                           {IDC_SOUND_GLOBAL_FOCUS, SOPT_GLOBAL_FOCUS, true},
                           {IDC_SOUND_OLD_UPDATE, SOPT_OLD_UPDATE, true}};
  for (const BoxCase& c : boxes) {
    // Two clicks test the box in both directions and leave the option as it was for the next case.
    for (int flip = 0; flip < 2; flip++) {
      int32_t before = SoundOptions;
      // The mark is set again before each click, because a reopening wipes it. No emulation runs
      // in between, so nothing else moves the write position.
      SoundWritePos = 1234;
      Click(dialog, c.box);
      // Comparing the whole word shows that the other option bits were left alone.
      EXPECT_EQ(SoundOptions, before ^ c.bit) << c.box;
      EXPECT_EQ(SoundWritePos != 1234, c.reopens) << c.box;
      EXPECT_EQ(SoundEnabled, 1) << c.box;
    }
  }

  // Switching sound off also gives up the buffer, so its size falls to 0.
  Click(dialog, IDC_SOUND_ENABLED);
  EXPECT_EQ(SoundEnabled, 0);
  EXPECT_EQ(SoundBufferBytes, 0u);
  Click(dialog, IDOK);
  EXPECT_EQ(SoundConfigWindow, nullptr);
  // The box was left checked, so the core's flag is still 1 here; it is cleared so that later
  // tests start without it.
  MuteFrameAdvance = 0;
}

TEST_F(WindowsGuiConfigDialogs, VideoDialogShowsTheSettingsAndAppliesTheCloseRules) {
  // The values are chosen so that opening shows them as stored, even where closing will correct
  // them: a scale of 2.0 by 1.5 is too small for the hq3x filter selected here.
  VideoModeIndex = 3;
  FullScreen = 1;
  CustomVideoMode[2] = 16;
  CustomVideoMode[3] = VMODE_STRETCHED;
  CustomModeSpecial = 2;
  WindowedSpecial = 3;
  WindowScaleX = 2.0;
  WindowScaleY = 1.5;
  FullScreenSync = 3;
  EmuOptions |= EOPT_CLIP_SIDES;
  HWND dialog = OpenModal("VIDEOCONFIG", VideoConfigProc);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Send(dialog, IDC_VIDEO_MODE, CB_GETCOUNT), 11);
  EXPECT_EQ(ComboText(dialog, IDC_VIDEO_MODE, 5), "640x480 \"4 per 1\"");
  EXPECT_EQ(Selection(dialog, IDC_VIDEO_MODE), 3);
  EXPECT_FALSE(IsChecked(dialog, IDC_VIDEO_FULLSCREEN));  // starts cleared
  // The colour depth list is by index too: 1 is 16 bits, and 3, chosen below, is 32.
  EXPECT_EQ(Selection(dialog, IDC_VIDEO_BITS), 1);
  EXPECT_EQ(Text(dialog, IDC_VIDEO_WIDTH), "320");
  EXPECT_TRUE(IsChecked(dialog, IDC_VIDEO_STRETCH));
  EXPECT_FALSE(IsChecked(dialog, IDC_VIDEO_SCALE));
  EXPECT_EQ(Selection(dialog, IDC_VIDEO_CUSTOM_SPECIAL), 2);
  EXPECT_EQ(ComboText(dialog, IDC_VIDEO_WINDOWED_SPECIAL, 3), "hq3x");
  EXPECT_EQ(Selection(dialog, IDC_VIDEO_WINDOWED_SPECIAL), 3);
  EXPECT_EQ(Text(dialog, IDC_VIDEO_SCALE_X), "2.000000");
  EXPECT_EQ(Text(dialog, IDC_VIDEO_SCALE_Y), "1.500000");
  // Four edits in a row hold the first and last NTSC line, then the first and last PAL line.
  EXPECT_EQ(Text(dialog, IDC_VIDEO_LINE_FIRST), "8");
  EXPECT_EQ(Text(dialog, IDC_VIDEO_LINE_FIRST + 1), "231");
  EXPECT_EQ(Text(dialog, IDC_VIDEO_LINE_FIRST + 3), "239");
  EXPECT_TRUE(IsChecked(dialog, IDC_VIDEO_CLIP_SIDES));
  EXPECT_TRUE(IsChecked(dialog, IDC_VIDEO_INTEGRAL));
  // The windowed list is one entry shorter, so index 3, "Double Buffering", exists for full screen
  // only.
  EXPECT_EQ(Send(dialog, IDC_VIDEO_WINDOWED_SYNC, CB_GETCOUNT), 3);
  EXPECT_EQ(Send(dialog, IDC_VIDEO_FULLSCREEN_SYNC, CB_GETCOUNT), 4);
  EXPECT_EQ(ComboText(dialog, IDC_VIDEO_FULLSCREEN_SYNC, 3), "Double Buffering");
  EXPECT_EQ(Selection(dialog, IDC_VIDEO_FULLSCREEN_SYNC), 3);

  // 300 is past the last line and must be held to 239. The PAL range is entered backwards, 250 to
  // 200, and must end as 200 to 200, so the first line never lies below the last.
  SetDlgItemTextA(dialog, IDC_VIDEO_LINE_FIRST + 1, "300");
  SetDlgItemTextA(dialog, IDC_VIDEO_LINE_FIRST + 2, "250");
  SetDlgItemTextA(dialog, IDC_VIDEO_LINE_FIRST + 3, "200");
  Send(dialog, IDC_VIDEO_BITS, CB_SETCURSEL, 3);
  SetDlgItemTextA(dialog, IDC_VIDEO_SCALE_X, "1e999");  // held, never stored raw
  SetDlgItemTextA(dialog, IDC_VIDEO_WIDTH, "-640");     // read signed, then held to 0
  // CheckRadioButton clears the buttons whose ids lie in the given range before it checks one, so
  // "Stretch" is switched off by the same call.
  CheckRadioButton(dialog, IDC_VIDEO_SCALE, IDC_VIDEO_STRETCH, IDC_VIDEO_SCALE);
  CheckDlgButton(dialog, IDC_VIDEO_CLIP_SIDES, BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_VIDEO_NO_SPRITE_LIMIT, BST_CHECKED);
  SendMessageA(dialog, WM_CLOSE, 0, 0);  // closing the window applies like "Close"
  DestroyWindow(dialog);
  EXPECT_EQ(FirstLineNtsc, 8);
  EXPECT_EQ(LastLineNtsc, 239);
  EXPECT_EQ(FirstLinePal, 200);
  EXPECT_EQ(LastLinePal, 200);
  EXPECT_EQ(CustomVideoMode[0], 0);
  EXPECT_EQ(CustomVideoMode[2], 32);
  EXPECT_EQ(CustomVideoMode[3] & VMODE_STRETCHED, 0);
  // The full screen box opens cleared and was not touched, so closing turns the initial 1 into 0.
  EXPECT_EQ(FullScreen, 0);
  EXPECT_EQ(VideoModeIndex, 3);
  EXPECT_EQ(FullScreenSync, 3);
  EXPECT_DOUBLE_EQ(WindowScaleX, 3.0);  // infinity held to 1, then raised to hq3x's 3
  EXPECT_DOUBLE_EQ(WindowScaleY, 3.0);
  EXPECT_EQ(EmuOptions & (EOPT_CLIP_SIDES | EOPT_NO_SPRITE_LIMIT), EOPT_NO_SPRITE_LIMIT);
}

// Option bits of the timing and interface dialogs: what the box shows and what closing stores.
struct OptionCase {
  // The template's name and the procedure that serves it; both must belong to the same dialog.
  const char* dialog;
  DLGPROC proc;
  int box;
  // Points at the settings word that holds the bit, so one table covers both EmuOptions and
  // GuiOptions.
  int32_t* word;
  int32_t bit;
};
const OptionCase kOptionCases[] = {
    {"TIMINGCONFIG", TimingConfigProc, IDC_TIMING_HIGH_PRIORITY, &EmuOptions, EOPT_HIGH_PRIORITY},
    {"TIMINGCONFIG", TimingConfigProc, IDC_TIMING_NO_THROTTLE, &EmuOptions, EOPT_NO_THROTTLE},
    {"GUICONFIG", GuiConfigProc, IDC_GUI_OPEN_AT_START, &EmuOptions, EOPT_OPEN_DIALOG_AT_START},
    {"GUICONFIG", GuiConfigProc, IDC_GUI_HIDE_MENU, &EmuOptions, EOPT_HIDE_MENU},
    {"GUICONFIG", GuiConfigProc, IDC_GUI_CONFIRM_EXIT, &GuiOptions, GOPT_CONFIRM_EXIT},
    {"GUICONFIG", GuiConfigProc, IDC_GUI_NO_SCREEN_SAVER, &GuiOptions, GOPT_NO_SCREEN_SAVER},
};

TEST_F(WindowsGuiConfigDialogs, TimingAndInterfaceDialogsStoreTheirBits) {
  for (const OptionCase& c : kOptionCases) {
    for (int32_t on : {0, 1}) {
      // Only the tested bit is forced; the others keep their values, and the whole word is
      // remembered. With a word of 1 and a bit of 4, the "on" round starts at 5 and must end at 1.
      int32_t before = *c.word = on ? (*c.word | c.bit) : (*c.word & ~c.bit);
      HWND dialog = OpenModal(c.dialog, c.proc);
      ASSERT_NE(dialog, nullptr) << c.dialog;
      EXPECT_EQ(IsChecked(dialog, c.box), on != 0) << c.dialog << " " << c.box;
      // The box is set to the opposite of what it showed, so a dialog that stores nothing fails in
      // both rounds.
      CheckDlgButton(dialog, c.box, on ? BST_UNCHECKED : BST_CHECKED);
      Click(dialog, IDOK);
      DestroyWindow(dialog);
      EXPECT_EQ(*c.word, before ^ c.bit) << c.dialog << " " << c.box << " only its bit flips";
    }
  }
}

TEST_F(WindowsGuiConfigDialogs, DirectoriesDialogReplacesTheOverrides) {
  std::string base = TempDir("dirs");
  std::string movies = TempDir("movies");
  // The slots are plain char pointers, so each gets a heap copy of its own, not a pointer into a
  // local std::string.
  OverrideDirs[OD_BASE] = _strdup(base.c_str());
  OverrideDirs[OD_MISC] = _strdup(movies.c_str());
  // Longer than a field holds (a hand-made file): opening and closing must not cut it.
  std::string longSnaps = base + "\\" + std::string(3000, 's');
  OverrideDirs[OD_SNAPS] = _strdup(longSnaps.c_str());
  EmuOptions |= EOPT_SNAPSHOT_GAME_NAME;
  CreateDefaultDirectories();
  // OD_MISC is overridden, so no default "movie" folder is made yet. It must appear later, once
  // the field is emptied and the dialog closed with OK.
  ASSERT_FALSE(IsDir(base + "\\movie"));
  HWND dialog = OpenModal("DIRCONFIG", DirConfigProc);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog, IDC_DIR_EDIT_FIRST + OD_MISC), movies);
  EXPECT_EQ(Text(dialog, IDC_DIR_EDIT_FIRST + OD_BASE), base);
  EXPECT_EQ(Text(dialog, IDC_DIR_EDIT_FIRST + OD_CHEATS), "");
  EXPECT_TRUE(IsChecked(dialog, IDC_DIR_SNAPSHOT_NAMES));

  SetDlgItemTextA(dialog, IDC_DIR_EDIT_FIRST + OD_MISC, "");
  CheckDlgButton(dialog, IDC_DIR_SNAPSHOT_NAMES, BST_UNCHECKED);
  Click(dialog, IDOK);
  DestroyWindow(dialog);
  // An emptied field removes the override: the slot becomes null, not an empty string.
  EXPECT_EQ(OverrideDirs[OD_MISC], nullptr);
  // A null pointer must stop the test here, as building the std::string below from it would be
  // undefined.
  ASSERT_NE(OverrideDirs[OD_SNAPS], nullptr);
  EXPECT_EQ(std::string(OverrideDirs[OD_SNAPS]), longSnaps);
  EXPECT_TRUE(IsDir(base + "\\movie"));
  EXPECT_TRUE(IsDir(base + "\\zls"));
  EXPECT_EQ(EmuOptions & EOPT_SNAPSHOT_GAME_NAME, 0);
}

// The folder browser: a timer points it at a folder and presses OK, or cancels it.
std::string BrowseTarget;
// "#32770" is the window class of standard dialogs. The first visible one is stored through the
// parameter, and FALSE ends the enumeration; if none matches, the caller's null stays.
BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM found) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof(name));
  if (std::strcmp(name, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}
// The browser fills its folder tree while it starts: the folder is chosen on the first tick
// that finds it, again on the next, and then OK (or Cancel) is pressed.
int BrowserTicks;
// Called by the message loop of the folder browser, while the test itself waits inside the call
// that opened it. Ticks before the browser appears return early and are not counted.
void CALLBACK AnswerBrowser(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND browser = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindVisibleDialog, LPARAM(&browser));
  if (!browser) return;
  // With TRUE as wParam the message takes a path string; with FALSE it would expect an item list.
  if (!BrowseTarget.empty()) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, LPARAM(BrowseTarget.c_str()));
  // The count goes 1, 2, 3: the folder is selected on each of these ticks, and the third goes on
  // to close the browser.
  if (++BrowserTicks < 3) return;
  KillTimer(nullptr, timer);
  // Posted, not sent, so this callback has returned before the browser handles the button and
  // closes.
  PostMessageA(browser, WM_COMMAND, MAKEWPARAM(BrowseTarget.empty() ? IDCANCEL : IDOK, BN_CLICKED), 0);
}

UINT_PTR BrowserTimer;
// The next folder browser chooses folder (or is cancelled when it is empty).
void StartBrowserAnswer(const std::string& folder) {
  // The target and the count are set before the timer starts, since the callback works from these
  // globals.
  BrowseTarget = folder;
  BrowserTicks = 0;
  // A timer without a window gets a new id from Windows, which has to be kept to stop it later.
  BrowserTimer = SetTimer(nullptr, 0, 100, AnswerBrowser);
}
// Usually the callback has stopped the timer already and this call merely fails. It matters when
// the browser returned without having been answered.
void StopBrowserAnswer() { KillTimer(nullptr, BrowserTimer); }

// The modal dialogs from their menu items: a timer finds the dialog while its modal loop
// runs, changes one control and closes it; then what the menu command does after the dialog
// closed must hold too (Timing applies the thread priority, Input binds the devices of the
// loaded game to the console).
struct MenuCase {
  UINT command;
  // Must equal the window title exactly: the timer finds the dialog by it, and a dialog that is
  // not found is never closed.
  const char* title;
  // Both are plain function pointers, so the lambdas in the table can't capture anything. The
  // first runs while the dialog is open, the second after the menu command has returned.
  void (*change)(HWND dialog);
  bool (*applied)();
};
// A timer callback has no parameter for user data, so the current case and the result pass through
// globals.
const MenuCase* CurrentMenuCase;
bool DialogSeen;

void CALLBACK CloseFromTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA("#32770", CurrentMenuCase->title);
  // The dialog may not be up yet; the timer keeps running and looks again on the next tick.
  if (!dialog) return;
  // Stopped before the change is made, so one case is answered once even if handling it dispatches
  // further messages.
  KillTimer(nullptr, timer);
  DialogSeen = true;
  CurrentMenuCase->change(dialog);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST_F(WindowsGuiConfigDialogs, ModalDialogsOpenFromTheirMenuItems) {
  std::string base = TempDir("menu");
  // Closing the directories dialog creates default folders, so the base is pointed at a temporary
  // one.
  OverrideDirs[OD_BASE] = _strdup(base.c_str());
  LoadedGame = rom_harness::Load(test_roms::FixturePath("e2e_pads.nes"));
  ASSERT_NE(LoadedGame, nullptr);
  ApplyInputDevices(LoadedGame);
  // The port must start as a gamepad, or finding a Zapper there at the end would prove nothing.
  ASSERT_EQ(PortDeviceType[0], PORT_GAMEPAD);
  const MenuCase cases[] = {
      {IDM_CONFIG_TIMING, "Timing Configuration",
       [](HWND d) { CheckDlgButton(d, IDC_TIMING_NO_THROTTLE, BST_CHECKED); },
       [] { return (EmuOptions & EOPT_NO_THROTTLE) != 0; }},
      {IDM_CONFIG_TIMING, "Timing Configuration",
       [](HWND d) { CheckDlgButton(d, IDC_TIMING_HIGH_PRIORITY, BST_CHECKED); },
       [] {
         // The stored bit is not enough here: the priority of the running thread must have changed
         // as well.
         return (EmuOptions & EOPT_HIGH_PRIORITY) &&
                GetThreadPriority(GetCurrentThread()) == THREAD_PRIORITY_HIGHEST;
       }},
      {IDM_CONFIG_GUI, "GUI Configuration",
       [](HWND d) { CheckDlgButton(d, IDC_GUI_CONFIRM_EXIT, BST_CHECKED); },
       [] { return (GuiOptions & GOPT_CONFIRM_EXIT) != 0; }},
      {IDM_CONFIG_DIRECTORIES, "Directories Configuration",
       [](HWND d) { CheckDlgButton(d, IDC_DIR_SNAPSHOT_NAMES, BST_CHECKED); },
       [] { return (EmuOptions & EOPT_SNAPSHOT_GAME_NAME) != 0; }},
      {IDM_CONFIG_INPUT, "Input Configuration",
       [](HWND d) {
         // Selecting by message notifies nobody, so the dialog is told by hand, with the
         // notification CBN_SELENDOK.
         Send(d, IDC_INPUTCONFIG_PORT1, CB_SETCURSEL, PORT_ZAPPER);
         SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_INPUTCONFIG_PORT1, CBN_SELENDOK),
                      LPARAM(GetDlgItem(d, IDC_INPUTCONFIG_PORT1)));
       },
       [] { return PortDeviceType[0] == PORT_ZAPPER; }},
  };
  for (const MenuCase& c : cases) {
    CurrentMenuCase = &c;
    DialogSeen = false;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseFromTimer);
    // Blocks until the dialog is closed, so the timer has to be running before this call.
    RunMenuCommand(nullptr, c.command);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(DialogSeen) << c.title;
    EXPECT_TRUE(c.applied()) << c.title;
  }
  // The priority belongs to the thread that runs the tests and would outlast this one.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  CloseGame();
  LoadedGame = nullptr;
}

// Each "Browse..." button fills its own edit (button - 100) with the chosen folder and
// leaves the others as they were.
TEST_F(WindowsGuiConfigDialogs, EachBrowseButtonFillsItsOwnEdit) {
  std::string folder = TempDir("browsed");
  // The buttons have consecutive ids, one for each override key. Each gets a fresh dialog, so no
  // result carries over to the next.
  for (int button = IDC_DIR_BROWSE_FIRST; button < IDC_DIR_BROWSE_FIRST + kOverrideKeyCount; button++) {
    SCOPED_TRACE(button);
    HWND dialog = OpenModal("DIRCONFIG", DirConfigProc);
    ASSERT_NE(dialog, nullptr);
    // A marker in each edit reveals a button that writes to the wrong one or clears its
    // neighbours.
    for (int i = 0; i < kOverrideKeyCount; i++) SetDlgItemTextA(dialog, IDC_DIR_EDIT_FIRST + i, "kept");
    // The click does not return while the browser is open, so the answer is prepared first.
    StartBrowserAnswer(folder);
    Click(dialog, button);
    StopBrowserAnswer();
    for (int i = 0; i < kOverrideKeyCount; i++) {
      int edit = IDC_DIR_EDIT_FIRST + i;
      if (edit == button - 100)
        EXPECT_EQ(_stricmp(Text(dialog, edit).c_str(), folder.c_str()), 0) << Text(dialog, edit);
      else
        EXPECT_EQ(Text(dialog, edit), "kept") << "edit " << edit;
    }
    DestroyWindow(dialog);  // without closing: nothing is stored
  }
}

TEST_F(WindowsGuiConfigDialogs, FolderBrowserReturnsTheChosenFolder) {
  std::string folder = TempDir("browse");
  char buffer[MAX_PATH] = "old text";
  StartBrowserAnswer(folder);
  EXPECT_EQ(BrowseForFolder(nullptr, "Save States", buffer), 1);
  StopBrowserAnswer();
  // Windows paths ignore case, and the browser may return the folder in a different case than it
  // was given.
  EXPECT_EQ(_stricmp(buffer, folder.c_str()), 0) << buffer;

  StartBrowserAnswer("");
  EXPECT_EQ(BrowseForFolder(nullptr, "Save States", buffer), 0);
  StopBrowserAnswer();
  // After the first call the buffer holds a folder; cancelling must empty it, not leave the
  // earlier choice behind.
  EXPECT_STREQ(buffer, "");
}

}  // namespace
#endif
