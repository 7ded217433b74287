// The commands of ZELVMENU, the items that need a game, the check marks and the menu bar.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/input/input.h"
#include "core/machine/commands.h"
#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "drivers/common/input/input_logic.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/app/pacing.h"
#include "drivers/windows/config/config_dialogs.h"
#include "drivers/windows/input/hotkeys.h"
#include "drivers/windows/input/input.h"
#include "drivers/windows/input/input_dialogs.h"
#include "drivers/windows/netplay/netplay.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/sound/sound.h"
#include "drivers/windows/tool_windows/basic_bot.h"
#include "drivers/windows/tool_windows/cheat_dialog.h"
#include "drivers/windows/tool_windows/debugger_window.h"
#include "drivers/windows/tool_windows/macro_editor.h"
#include "drivers/windows/tool_windows/memview.h"
#include "drivers/windows/tool_windows/memwatch.h"
#include "drivers/windows/video/video.h"

// Carries out menu commands and keeps the menu's check marks, greyed items and texts in step with
// the settings. RunMenuCommand is the single entry: it first defers commands that would disturb a
// frame in progress, then tries the id ranges of the recent lists and autofire, and finally the
// switch. Handlers change a setting first and then call UpdateMenuChecks, which rereads the
// settings instead of being told what changed. The two variables here hold the chosen autofire
// ids, because the marks are set by comparing ids.
int32_t AutofirePatternCommand = IDM_AUTOFIRE_1_1;
int32_t AutofireOffsetCommand = IDM_AUTOFIRE_OFFSET_0;

namespace {

// The autofire patterns in menu order: on and off frames.
struct AutofireItem {
  UINT id;
  int32_t on;
  int32_t off;
};
// Serves both the command and its check mark. The ids jump from 40015 to 40022, so a pattern is
// looked up, not calculated: 40009 gives 2 frames on and 1 off.
const AutofireItem kAutofirePatterns[] = {
    {40004, 1, 1}, {40005, 1, 2}, {40006, 1, 3}, {40007, 1, 4}, {40008, 1, 5},
    {40009, 2, 1}, {40010, 2, 2}, {40011, 2, 3}, {40012, 2, 4}, {40013, 3, 1},
    {40014, 3, 2}, {40015, 3, 3}, {40022, 4, 1}, {40023, 4, 2}, {40024, 5, 1},
};

// The two stop items are enabled here with the rest when a game loads, then narrowed to what is
// running each time the menu opens.
const UINT kGameItems[] = {IDM_CLOSE,        IDM_LOAD_STATE_FROM, IDM_SAVE_STATE_AS, IDM_RESET,
                           IDM_POWER,        IDM_CHEATS,          IDM_DEBUGGER,      IDM_RECORD_MOVIE,
                           IDM_REPLAY_MOVIE, IDM_STOP_MOVIE,      IDM_RECORD_AVI,    IDM_STOP_AVI,
                           IDM_HIDE_MENU,    IDM_EXTERNAL_INPUT,  IDM_MEMORY_VIEWER};

// Takes any nonzero value as on, so a masked flag such as EmuOptions & EOPT_RUN_IN_BACKGROUND can
// be passed directly.
void Check(UINT id, int32_t on) {
  CheckMenuItem(MainMenu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void SetLogSoundText(int32_t logging) {
  // The id appears twice: the first finds the item, the second is its id afterwards. Keeping them
  // equal lets the next call find it again.
  ModifyMenuA(MainMenu, IDM_LOG_SOUND, MF_BYCOMMAND | MF_STRING, IDM_LOG_SOUND,
              logging ? "Stop Sound Logging" : "Log Sound As...");
}

void CloseLoadedGame() {
  if (!LoadedGame) return;
  // IDM_CLOSE is absent from ChangesTheGame because it is deferred here, after the test for a
  // loaded game, so closing nothing is never queued.
  if (DeferUntilFrameEnds(WM_COMMAND, MAKEWPARAM(IDM_CLOSE, 0), 0)) return;
  // The debug windows go while the game still exists; LoadedGame is cleared after CloseGame has
  // finished.
  CloseDebugWindows();
  CloseGame();
  LoadedGame = nullptr;
  EnableGameMenuItems(0);
}

// Returns 1 when the id was an autofire command, which tells RunMenuCommand to skip its switch.
int32_t RunAutofireCommand(UINT id) {
  for (const AutofireItem& pattern : kAutofirePatterns) {
    if (pattern.id != id) continue;
    SetAutofirePattern(pattern.on, pattern.off);
    AutofirePatternCommand = static_cast<int32_t>(id);
    UpdateMenuChecks();
    return 1;
  }
  if (id >= IDM_AUTOFIRE_OFFSET_0 && id <= IDM_AUTOFIRE_OFFSET_5) {
    // Relies on consecutive ids: the third offset item lies 2 above the first and sets an offset
    // of 2.
    SetAutofireOffset(static_cast<int32_t>(id - IDM_AUTOFIRE_OFFSET_0));
    AutofireOffsetCommand = static_cast<int32_t>(id);
    UpdateMenuChecks();
    return 1;
  }
  return 0;
}

}  // namespace

void EnableGameMenuItems(int32_t loaded) {
  // Settings can be changed when no menu is loaded, and then there is nothing to grey.
  if (!MainMenu) return;
  for (UINT id : kGameItems) EnableMenuItem(MainMenu, id, MF_BYCOMMAND | (loaded ? MF_ENABLED : MF_GRAYED));
}

// Rewrites each mark from the current state, so it can be called after any change, including one
// made outside the menu.
void UpdateMenuChecks() {
  if (!MainMenu) return;
  Check(IDM_GAME_GENIE, GenieSetting);
  Check(IDM_PAL, PalSetting);
  Check(IDM_STATUS_ICON, StatusIcon);
  Check(IDM_RUN_IN_BACKGROUND, EmuOptions & EOPT_RUN_IN_BACKGROUND);
  Check(IDM_EXTERNAL_INPUT, IsBotInputEnabled());
  Check(IDM_ALTERNATE_AB, GetAlternateTurbo());
  Check(IDM_BACKGROUND_INPUT, EnableBackgroundInput);
  Check(IDM_ENABLE_REWIND, RewindEnabled);
  // Checking every pattern against the remembered id also clears the previous choice, so the group
  // behaves like radio buttons.
  for (const AutofireItem& pattern : kAutofirePatterns)
    Check(pattern.id, static_cast<int32_t>(pattern.id) == AutofirePatternCommand);
  for (UINT id = IDM_AUTOFIRE_OFFSET_0; id <= IDM_AUTOFIRE_OFFSET_5; id++)
    Check(id, static_cast<int32_t>(id) == AutofireOffsetCommand);
}

void ToggleMenuBar() {
  if (!MainWindow || FullScreen) return;
  if (!LoadedGame && !MenuHidden) return;  // without a game the menu is the only way on
  MenuHidden = !MenuHidden;
  // The menu is attached or removed before placing, because ComputeWindowSize asks the window
  // whether it has one. The outer height then changes and the picture keeps its size.
  SetMenu(MainWindow, MenuHidden ? nullptr : MainMenu);
  PlaceMainWindow();
}

// Commands that close, reload or restart the game, or replace the machine's state.
static bool ChangesTheGame(UINT id) {
  // The range is half open: kRecentCount ids starting at IDM_RECENT_FILE_FIRST, one for each slot
  // of the list.
  if (id >= IDM_RECENT_FILE_FIRST && id < IDM_RECENT_FILE_FIRST + kRecentCount) return true;
  switch (id) {
    case IDM_OPEN:
    case IDM_LOAD_STATE_FROM:
    case IDM_RECORD_MOVIE:
    case IDM_REPLAY_MOVIE:
    case IDM_EXIT:
    case IDM_RESET:
    case IDM_POWER:
    case IDM_PAL:
    case IDM_GAME_GENIE:
      return true;
    default:
      return false;
  }
}

void RunMenuCommand(HWND window, UINT id) {
  // When deferred, nothing has been done yet; the message kept is an ordinary WM_COMMAND with the
  // same id, so it can later take this same path from the start.
  if (ChangesTheGame(id) && DeferUntilFrameEnds(WM_COMMAND, MAKEWPARAM(id, 0), 0)) return;
  if (id >= IDM_RECENT_FILE_FIRST && id < IDM_RECENT_FILE_FIRST + kRecentCount) {
    // A copy: opening the game moves the entries of the list. It is as long as the entry,
    // which holds any path a game was opened from (dropped files may exceed MAX_PATH).
    const char* entry = RecentFiles[id - IDM_RECENT_FILE_FIRST];
    // An empty slot has no menu item, but its id could still arrive, and is then ignored.
    if (entry) {
      const size_t size = std::strlen(entry) + 1;
      if (char* path = static_cast<char*>(std::malloc(size))) {
        std::memcpy(path, entry, size);
        OpenGame(path);
        std::free(path);
      }
    }
    return;
  }
  if (id >= IDM_RECENT_DIR_FIRST && id < IDM_RECENT_DIR_FIRST + kRecentCount) {
    const char* entry = RecentDirs[id - IDM_RECENT_DIR_FIRST];
    if (entry) {
      // A local copy stays valid if the list is reordered during the call. Entries longer than
      // MAX_PATH characters are cut, and lstrcpynA still terminates them.
      char dir[MAX_PATH + 1];
      lstrcpynA(dir, entry, sizeof(dir));
      ChooseGameFile(window, dir);
    }
    return;
  }
  if (RunAutofireCommand(id)) return;
  // An id without a case here has no effect.
  switch (id) {
    case IDM_OPEN:
      ZELVD_SilenceSound();
      ChooseGameFile(window, nullptr);
      break;
    case IDM_CLOSE:
      CloseLoadedGame();
      break;
    case IDM_LOAD_STATE_FROM:
      PromptLoadStateFile();
      break;
    case IDM_SAVE_STATE_AS:
      PromptSaveStateFile();
      break;
    case IDM_RECORD_MOVIE:
      ZELVD_PromptRecordMovie();
      break;
    case IDM_REPLAY_MOVIE:
      ZELVD_PromptReplayMovie();
      break;
    case IDM_STOP_MOVIE:
      StopMovie();
      break;
    case IDM_RECORD_AVI:
      ZELVD_PromptRecordAvi();
      break;
    case IDM_STOP_AVI:
      ZELVD_StopAviRecording();
      break;
    case IDM_LOG_SOUND:
      ZELVD_SilenceSound();
      // The label follows the state PromptSoundLog returns, so it does not assume that choosing
      // the command changed anything.
      SetLogSoundText(PromptSoundLog());
      break;
    case IDM_EXIT:
      RequestExit();
      break;
    case IDM_RESET:
      RequestResetOrPower(0);
      break;
    case IDM_POWER:
      RequestResetOrPower(1);
      break;
    case IDM_FDS_EJECT_INSERT:
      CmdEjectOrInsertFdsDisk();
      break;
    case IDM_FDS_SWITCH_SIDE:
      CmdSwitchFdsDiskSide();
      break;
    case IDM_INSERT_COIN:
      CmdInsertCoin();
      break;
    case IDM_DEBUGGER:
      OpenDebugger();
      break;
    case IDM_MEMORY_VIEWER:
      OpenMemView();
      break;
    case IDM_CHEATS:
      OpenCheatDialog(window);
      break;
    case IDM_MEMORY_WATCH:
      ShowMemWatch();
      break;
    case IDM_BASIC_BOT:
      ShowBasicBot();
      break;
    case IDM_MACRO_EDITOR:
      ShowMacroEditor();
      break;
    case IDM_ALTERNATE_AB:
      SetAlternateTurbo(!GetAlternateTurbo());
      UpdateMenuChecks();
      break;
    case IDM_EXTERNAL_INPUT:
      SetBotInputEnabled(!IsBotInputEnabled());
      UpdateMenuChecks();
      break;
    case IDM_HIDE_MENU:
      ToggleMenuBar();
      break;
    case IDM_STATUS_ICON:
      StatusIcon = !StatusIcon;
      UpdateMenuChecks();
      break;
    case IDM_RUN_IN_BACKGROUND:
      EmuOptions ^= EOPT_RUN_IN_BACKGROUND;
      // This case and IDM_BACKGROUND_INPUT together keep one rule: background input is on only
      // while the emulation also runs in the background.
      if (!(EmuOptions & EOPT_RUN_IN_BACKGROUND)) {
        // Input in the background needs the emulation running there.
        EnableBackgroundInput = 0;
        SetKeyboardBackground(0);
        SetJoysticksBackground(0);
      }
      UpdateMenuChecks();
      break;
    case IDM_BACKGROUND_INPUT:
      EnableBackgroundInput = !EnableBackgroundInput;
      // Switching background input on brings the other option with it; switching it off leaves
      // that option as it is.
      if (EnableBackgroundInput) EmuOptions |= EOPT_RUN_IN_BACKGROUND;
      SetKeyboardBackground(EnableBackgroundInput);
      SetJoysticksBackground(EnableBackgroundInput);
      UpdateMenuChecks();
      break;
    case IDM_ENABLE_REWIND:
      RewindEnabled = !RewindEnabled;
      UpdateMenuChecks();
      break;
    case IDM_GAME_GENIE:
      GenieSetting = !GenieSetting;
      // The flipped setting is handed to the core at once, so the check mark and the core agree.
      SetGameGenieEnabled(GenieSetting);
      UpdateMenuChecks();
      break;
    case IDM_PAL:
      PalSetting = !PalSetting;
      // The mode is set before the steps that follow from it. Placing comes last, because the
      // window height is computed from DrawnLineCount, which can differ between the two modes.
      SetPalMode(PalSetting);
      UpdateFramePeriod();
      UpdateMenuChecks();
      RefreshDrawnLines();
      PlaceMainWindow();
      break;
    case IDM_CONFIG_DIRECTORIES:
      ZELVD_SilenceSound();
      ShowDirectoriesConfig();
      break;
    case IDM_CONFIG_GUI:
      ZELVD_SilenceSound();
      ShowGuiConfig();
      break;
    case IDM_CONFIG_PALETTE:
      ZELVD_SilenceSound();
      ShowPaletteConfig();
      break;
    case IDM_CONFIG_SOUND:
      ZELVD_SilenceSound();
      ShowSoundConfig();
      break;
    case IDM_CONFIG_NETPLAY:
      ZELVD_SilenceSound();
      ShowNetplayWindow();
      break;
    case IDM_CONFIG_TIMING:
      ShowTimingConfig();
      break;
    case IDM_CONFIG_VIDEO:
      ShowVideoConfig();
      break;
    case IDM_MAP_HOTKEYS:
      ShowMapHotkeys();
      break;
    case IDM_CONFIG_INPUT:
      ZELVD_SilenceSound();
      ShowInputConfig(window);
      break;
    case IDM_MESSAGE_LOG:
      ShowMessageLog();
      break;
    case IDM_ABOUT:
      ZELVD_SilenceSound();
      ShowAbout();
      break;
  }
}
