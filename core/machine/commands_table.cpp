// The emulator command table: the user actions the front end binds to hotkeys, their
// handlers, and the per-frame dispatcher that calls them on key edges.
#include "core/machine/commands.h"
#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/ppu/video.h"
#include "core/states/save_state.h"

// Turns key states into emulator actions. On each poll the dispatcher asks the caller's test
// function about every table row, compares the answer with the state remembered in that row, and
// calls the press or release handler when the two differ. Handlers take no arguments: one that
// serves several rows learns which row fired from CurrentCommandId, which the dispatcher sets
// first, and most derive a slot, speed or switch number by subtracting a constant. Row numbers are
// therefore written into the handlers as well as the table, and the two have to change together.
const char* const CommandCategoryNames[kCommandCategoryCount] = {
    "Misc.", "Speed", "State", "Movie", "Sound", "AVI", "FDS", "VS Sys",
};

// The row being polled. After a poll it keeps the id of the last row, so code that calls a shared
// handler directly has to set it first.
int32_t CurrentCommandId = 0;

// ---- Row handlers --------------------------------------------------------------------------

// Each shared handler checks the id it is given: it is public, and a call from outside the
// poll may leave CurrentCommandId at any row.
static bool IdIn(int32_t first, int32_t last) {
  // Both ends count: IdIn(6, 10) accepts the five rows 6, 7, 8, 9 and 10.
  return CurrentCommandId >= first && CurrentCommandId <= last;
}

static bool GameLoaded() { return CurrentGame != nullptr; }

// The table's press pointers take no arguments, so the power and reset wrappers supply the command
// number themselves.
static void CmdPowerRow() { RequestSimpleCommand(SIMPLE_CMD_POWER); }
static void CmdResetRow() { RequestSimpleCommand(SIMPLE_CMD_RESET); }
static void CmdEjectRow() { CmdEjectOrInsertFdsDisk(); }

void CmdSpeed() {
  // Rows 6 to 10 become speed commands 0 to 4: row 8, "Normal Speed", gives 8 - 6 = 2. Any other
  // id leaves the speed alone.
  if (IdIn(6, 10)) ZELVD_SetSpeed(CurrentCommandId - 6);
}

void CmdSavestateSlot() {
  // Rows 12 to 21 name a slot outright, so row 15 selects 15 - 12 = 3, while rows 22 and 23 move
  // one slot forward or back from the current one. The 1 asks for the slot indicator, which the
  // save and load handlers below turn off with 0.
  if (IdIn(12, 21))
    SelectStateSlot(CurrentCommandId - 12, 1);
  else if (CurrentCommandId == 22)
    CycleStateSlot(1);
  else if (CurrentCommandId == 23)
    CycleStateSlot(-1);
}

// "Save State" uses the selected slot; "Save State to Slot n" borrows slot n without the
// indicator and gives the selection back afterwards.
void CmdSaveState() {
  if (!GameLoaded()) return;  // nothing to save
  if (CurrentCommandId == 24) {
    // The null argument stands for the selected slot, which is why the branch below changes the
    // selection instead of passing a slot number.
    SaveState(nullptr);
  } else if (IdIn(26, 35)) {
    // The return value is the slot selected until now, kept so that it can be put back. With slot
    // 7 selected, row 29 selects 29 - 26 = 3, saves there, and then selects 7 again.
    int32_t previous = SelectStateSlot(CurrentCommandId - 26, 0);
    SaveState(nullptr);
    SelectStateSlot(previous, 0);
  }
}

void CmdLoadState() {
  if (!GameLoaded()) return;
  // The same scheme as CmdSaveState with its own rows: 36 loads the selected slot and 38 to 47
  // load slots 0 to 9, so row 41 loads slot 3. Row 37 in between belongs to the front end's prompt
  // and matches neither test.
  if (CurrentCommandId == 36) {
    LoadState(nullptr);
  } else if (IdIn(38, 47)) {
    int32_t previous = SelectStateSlot(CurrentCommandId - 38, 0);
    LoadState(nullptr);
    // Done whatever came of the load, so that the borrowed slot does not stay selected.
    SelectStateSlot(previous, 0);
  }
}

void CmdSoundVolume() {
  // Ids 56, 57 and 58 give 1, -1 and 0, which is not a plain offset from the id, so each row is
  // tested by itself.
  if (CurrentCommandId == 56)
    ZELVD_ChangeVolume(1);
  else if (CurrentCommandId == 57)
    ZELVD_ChangeVolume(-1);
  else if (CurrentCommandId == 58)
    ZELVD_ChangeVolume(0);
}

// Rows 64-73 ask for simple commands 8-17; 16 and 17 act on nothing but still reach the
// server and the movie like any other command.
void CmdToggleDipswitch() {
  if (!IdIn(64, 73)) return;
  // The null test comes first because the type is read through the pointer. For a game of another
  // type the key press ends here, before any command is requested.
  if (!CurrentGame || CurrentGame->type != GAME_VSUNI) return;
  // Row 66, "Toggle Dipswitch 2", asks for 66 - 56 = simple command 10.
  RequestSimpleCommand(CurrentCommandId - 56);
}

// Selects the slot that is already selected, so the choice stays the same and only the indicator
// is asked for.
void CmdViewSaveSlots() { SelectStateSlot(SelectedSlot, 1); }


// ---- The table -----------------------------------------------------------------------------

#define ROW(id, cat, press, release, name) \
  { id, cat, press, release, 0, name }

// A row's position must equal its id: the dispatcher indexes by position and sets CurrentCommandId
// from it, without reading the id field. A row inserted in the middle would shift all later ones
// away from the numbers in the handlers, so new commands belong at the end, as rows 74 and 75
// show; the category, not the position, says which group a row is in. Only "Turbo" has a release
// handler, because it lasts as long as its key is held.
CommandDescriptor CommandTable[kCommandCount] = {
    ROW(0, CMD_CAT_MISC, CmdPowerRow, nullptr, "Power"),
    ROW(1, CMD_CAT_MISC, CmdResetRow, nullptr, "Reset"),
    ROW(2, CMD_CAT_MISC, TogglePause, nullptr, "Pause"),
    ROW(3, CMD_CAT_MISC, FrameAdvance, nullptr, "Frame Advance"),
    ROW(4, CMD_CAT_MISC, CmdScreenshot, nullptr, "Screenshot"),
    ROW(5, CMD_CAT_MISC, ZELVD_ToggleHideMenu, nullptr, "Hide Menu Toggle"),
    ROW(6, CMD_CAT_SPEED, CmdSpeed, nullptr, "Slowest Speed"),
    ROW(7, CMD_CAT_SPEED, CmdSpeed, nullptr, "Speed Down"),
    ROW(8, CMD_CAT_SPEED, CmdSpeed, nullptr, "Normal Speed"),
    ROW(9, CMD_CAT_SPEED, CmdSpeed, nullptr, "Speed Up"),
    ROW(10, CMD_CAT_SPEED, CmdSpeed, nullptr, "Fastest Speed"),
    ROW(11, CMD_CAT_SPEED, ZELVD_PressTurbo, ZELVD_ReleaseTurbo, "Turbo"),
    ROW(12, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Savestate Slot 0"),
    ROW(13, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Savestate Slot 1"),
    ROW(14, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Savestate Slot 2"),
    ROW(15, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Savestate Slot 3"),
    ROW(16, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Savestate Slot 4"),
    ROW(17, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Savestate Slot 5"),
    ROW(18, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Savestate Slot 6"),
    ROW(19, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Savestate Slot 7"),
    ROW(20, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Savestate Slot 8"),
    ROW(21, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Savestate Slot 9"),
    ROW(22, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Next Savestate Slot"),
    ROW(23, CMD_CAT_STATE, CmdSavestateSlot, nullptr, "Previous Savestate Slot"),
    ROW(24, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State"),
    ROW(25, CMD_CAT_STATE, ZELVD_PromptSaveState, nullptr, "Save State As..."),
    ROW(26, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State to Slot 0"),
    ROW(27, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State to Slot 1"),
    ROW(28, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State to Slot 2"),
    ROW(29, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State to Slot 3"),
    ROW(30, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State to Slot 4"),
    ROW(31, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State to Slot 5"),
    ROW(32, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State to Slot 6"),
    ROW(33, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State to Slot 7"),
    ROW(34, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State to Slot 8"),
    ROW(35, CMD_CAT_STATE, CmdSaveState, nullptr, "Save State to Slot 9"),
    ROW(36, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State"),
    ROW(37, CMD_CAT_STATE, ZELVD_PromptLoadState, nullptr, "Load State From..."),
    ROW(38, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State from Slot 0"),
    ROW(39, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State from Slot 1"),
    ROW(40, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State from Slot 2"),
    ROW(41, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State from Slot 3"),
    ROW(42, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State from Slot 4"),
    ROW(43, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State from Slot 5"),
    ROW(44, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State from Slot 6"),
    ROW(45, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State from Slot 7"),
    ROW(46, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State from Slot 8"),
    ROW(47, CMD_CAT_STATE, CmdLoadState, nullptr, "Load State from Slot 9"),
    ROW(48, CMD_CAT_MOVIE, ZELVD_PromptRecordMovie, nullptr, "Record Movie To..."),
    ROW(49, CMD_CAT_MOVIE, ZELVD_PromptReplayMovie, nullptr, "Replay Movie From..."),
    ROW(50, CMD_CAT_MOVIE, StopMovie, nullptr, "Stop Movie"),
    ROW(51, CMD_CAT_MOVIE, CmdToggleReadOnly, nullptr, "Toggle Read-Only"),
    ROW(52, CMD_CAT_MOVIE, CmdMovieFrameDisplayToggle, nullptr, "Movie Frame Display Toggle"),
    ROW(53, CMD_CAT_MISC, CmdToggleInputDisplay, nullptr, "Toggle Input Display"),
    ROW(54, CMD_CAT_MISC, ZELVD_FlipStatusIcon, nullptr, "Toggle Status Icon"),
    ROW(55, CMD_CAT_SOUND, ZELVD_ToggleSoundMute, nullptr, "Sound Mute Toggle"),
    ROW(56, CMD_CAT_SOUND, CmdSoundVolume, nullptr, "Sound Volume Up"),
    ROW(57, CMD_CAT_SOUND, CmdSoundVolume, nullptr, "Sound Volume Down"),
    ROW(58, CMD_CAT_SOUND, CmdSoundVolume, nullptr, "Sound Volume Normal"),
    ROW(59, CMD_CAT_AVI, ZELVD_PromptRecordAvi, nullptr, "Record AVI As..."),
    ROW(60, CMD_CAT_AVI, ZELVD_StopAviRecording, nullptr, "Stop AVI"),
    ROW(61, CMD_CAT_FDS, CmdEjectRow, nullptr, "Eject or Insert FDS Disk"),
    ROW(62, CMD_CAT_FDS, CmdSwitchFdsDiskSide, nullptr, "Switch FDS Disk Side"),
    ROW(63, CMD_CAT_VS_SYS, CmdInsertCoin, nullptr, "Insert Coin"),
    ROW(64, CMD_CAT_VS_SYS, CmdToggleDipswitch, nullptr, "Toggle Dipswitch 0"),
    ROW(65, CMD_CAT_VS_SYS, CmdToggleDipswitch, nullptr, "Toggle Dipswitch 1"),
    ROW(66, CMD_CAT_VS_SYS, CmdToggleDipswitch, nullptr, "Toggle Dipswitch 2"),
    ROW(67, CMD_CAT_VS_SYS, CmdToggleDipswitch, nullptr, "Toggle Dipswitch 3"),
    ROW(68, CMD_CAT_VS_SYS, CmdToggleDipswitch, nullptr, "Toggle Dipswitch 4"),
    ROW(69, CMD_CAT_VS_SYS, CmdToggleDipswitch, nullptr, "Toggle Dipswitch 5"),
    ROW(70, CMD_CAT_VS_SYS, CmdToggleDipswitch, nullptr, "Toggle Dipswitch 6"),
    ROW(71, CMD_CAT_VS_SYS, CmdToggleDipswitch, nullptr, "Toggle Dipswitch 7"),
    ROW(72, CMD_CAT_VS_SYS, CmdToggleDipswitch, nullptr, "Toggle Dipswitch 8"),
    ROW(73, CMD_CAT_VS_SYS, CmdToggleDipswitch, nullptr, "Toggle Dipswitch 9"),
    ROW(74, CMD_CAT_MISC, CmdRewind, nullptr, "Rewind"),
    ROW(75, CMD_CAT_MISC, CmdViewSaveSlots, nullptr, "View save slots"),
};

#undef ROW

// ---- The dispatcher ------------------------------------------------------------------------

void PollHotkeyCommands(int (*test)(int id)) {
  // Without a test function the remembered states stay as they are, so a key held across the gap
  // does not count as a new press.
  if (!test) return;
  for (int32_t id = 0; id < kCommandCount; id++) {
    CommandDescriptor& row = CommandTable[id];
    CurrentCommandId = id;
    // Any nonzero answer becomes 1, so lastState holds just 0 or 1.
    int32_t down = test(id) ? 1 : 0;
    // A key held for three polls gives down = 1, 1, 1 against lastState = 0, 1, 1, so press runs
    // once. Release runs on the first later poll that finds the key up.
    if (down && !row.lastState) {
      if (row.press) row.press();
    } else if (!down && row.lastState) {
      if (row.release) row.release();
    }
    // Stored even when the row has no handler for the edge; otherwise the same edge would be found
    // again on the next poll.
    row.lastState = down;
  }
}
