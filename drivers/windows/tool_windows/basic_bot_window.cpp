// The Basic Bot window: modeless, without owner. Its fields are the slots' texts (gathered
// into the slots before a run, a save and a close); the step feeds the external input queue
// and shows the counts and the best attempt.
#include <cstdlib>

#include "core/input/input.h"
#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/tool_windows/basic_bot.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/basic_bot.h"
#include "drivers/windows/tool_windows/tool_file_dialog.h"

// Carries the bot's texts between the dialog's fields and the shared BotSlots, and runs the bot
// one step per emulated frame. ShowBasicBot creates the dialog, whose WM_INITDIALOG fills the
// fields from the slots; from then on the fields may be newer than the slots until a gather
// function copies them back. BotEditingPlayer1 decides which eight button slots the button fields
// stand for, so it may change only between a gather and a show. BasicBotWindow doubles as the open
// flag: while it is null, the step does nothing.
HWND BasicBotWindow;

namespace {

constexpr uint32_t kBotPathSize = 2048;
const char kSaveFilter[] = "Basic Bot(*.bot)\0*.bot\0";
const char kLoadFilter[] = "Basic Bot (*.bot)\0*.bot\0";
const char kNeedsExternalInput[] = "Waiting: the bot runs only with NES > Use External Input on.";
// Set at the first opening and not reset by a close, so a reopened window shows the texts of the
// last one instead of the defaults.
int32_t BotPrepared;

// Each field and the slot it edits; the button fields' slots depend on the shown player.
struct FieldSlot {
  int id;
  int32_t slot;
};
// The three tiebreak rows count up from the first id and the first slot, so both sets of numbers
// must stay consecutive.
const FieldSlot kExpressionFields[] = {
    {IDC_BOT_MAXIMIZE, BOT_SLOT_MAXIMIZE},
    {IDC_BOT_TIEBREAK_FIRST, BOT_SLOT_TIEBREAK_1},
    {IDC_BOT_TIEBREAK_FIRST + 1, BOT_SLOT_TIEBREAK_1 + 1},
    {IDC_BOT_TIEBREAK_FIRST + 2, BOT_SLOT_TIEBREAK_1 + 2},
    {IDC_BOT_END_WHEN, BOT_SLOT_END_WHEN},
    {IDC_BOT_EXTRA_1, BOT_SLOT_EXTRA_1},
    {IDC_BOT_EXTRA_2, BOT_SLOT_EXTRA_2},
};

// Player 1's buttons use slots 0-7 and player 2's use 8-15: button 3 gives slot 3 while player 1
// is shown and slot 11 while player 2 is.
int32_t ButtonSlot(int32_t button) { return (BotEditingPlayer1 ? 0 : 8) + button; }

void GatherButtons(HWND dialog) {
  for (int32_t button = 0; button < 8; button++)
    GetDlgItemTextA(dialog, IDC_BOT_BUTTON_FIRST + button, BotSlots[ButtonSlot(button)], kBotSlotSize);
}

void ShowButtons(HWND dialog) {
  for (int32_t button = 0; button < 8; button++)
    SetDlgItemTextA(dialog, IDC_BOT_BUTTON_FIRST + button, BotSlots[ButtonSlot(button)]);
}

// Only the shown player's buttons are read here. The other player's were stored by SwitchPlayer
// when their fields were replaced.
void GatherFields(HWND dialog) {
  GatherButtons(dialog);
  for (const FieldSlot& field : kExpressionFields)
    GetDlgItemTextA(dialog, field.id, BotSlots[field.slot], kBotSlotSize);
}

void ShowFields(HWND dialog) {
  ShowButtons(dialog);
  for (const FieldSlot& field : kExpressionFields) SetDlgItemTextA(dialog, field.id, BotSlots[field.slot]);
}

// One character less than a slot, which leaves room for the terminating null; text typed up to the
// limit is therefore gathered whole.
void LimitFields(HWND dialog) {
  for (int32_t button = 0; button < 8; button++)
    SendDlgItemMessageA(dialog, IDC_BOT_BUTTON_FIRST + button, EM_LIMITTEXT, kBotSlotSize - 1, 0);
  for (const FieldSlot& field : kExpressionFields)
    SendDlgItemMessageA(dialog, field.id, EM_LIMITTEXT, kBotSlotSize - 1, 0);
}

// The old player's texts must be gathered before the flag flips; afterwards ButtonSlot would send
// them into the other player's slots.
void SwitchPlayer(HWND dialog) {
  GatherButtons(dialog);
  BotEditingPlayer1 = !BotEditingPlayer1;
  ShowButtons(dialog);
  // The button names the player a press would switch to, while the group title names the one shown
  // now.
  SetDlgItemTextA(dialog, IDC_BOT_EDIT_PLAYER, BotEditingPlayer1 ? "Edit Player 2" : "Edit Player 1");
  SetDlgItemTextA(dialog, IDC_BOT_PLAYER_GROUP, BotEditingPlayer1 ? "Player 1" : "Player 2");
}

void RunOrStop(HWND dialog) {
  ToggleBotRunning();
  GatherFields(dialog);
  // Read after the toggle, so the caption tells what the next press will do.
  SetDlgItemTextA(dialog, IDC_BOT_RUN, BotRunning ? "Stop" : "Run!");
  // Without the external-input mode the core takes no queued command, so the bot would wait
  // without a sign.
  if (BotRunning && !IsBotInputEnabled()) SetDlgItemTextA(dialog, IDC_BOT_BEST, kNeedsExternalInput);
}

// Writes the slots, not the fields, so the caller has to gather the fields first.
void SaveBotFile(HWND dialog) {
  char path[kBotPathSize] = {};
  if (!AskToolFileToSave(dialog, "Save Basic Bot As...", kSaveFilter, ".bot", &BasicBotDir, path,
                         sizeof path))
    return;
  if (!SaveBotFileTo(path)) ShowErrorBoxText("Error saving the Basic Bot file.");
}

void LoadBotFile(HWND dialog) {
  char path[kBotPathSize] = {};
  if (!AskToolFileToLoad(dialog, "Load Basic Bot...", kLoadFilter, &BasicBotDir, path, sizeof path)) return;
  // Above zero means loaded, zero means the content was not accepted, and below zero means the
  // file could not be opened.
  int32_t loaded = LoadBotFileFrom(path);
  if (loaded > 0)
    ShowFields(dialog);
  else  // the slots and the fields stay as they were
    ShowErrorBoxText(loaded < 0 ? "Error opening the Basic Bot file." : "Not a Basic Bot file.");
}

void ClearSlots(HWND dialog) {
  ZELVD_SilenceSound();
  // Any answer but Yes, closing the box included, leaves slots and fields untouched.
  if (MessageBoxA(dialog, "Clear all text?", "Confirm clear", MB_YESNO) != IDYES) return;
  SetBotDefaults();
  ShowFields(dialog);
}

INT_PTR CALLBACK BasicBotProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      // Filled before the dialog first shows, so it never shows empty fields.
      LimitFields(dialog);
      ShowFields(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_BOT_EDIT_PLAYER:
          SwitchPlayer(dialog);
          return TRUE;
        case IDC_BOT_RUN:
          RunOrStop(dialog);
          return TRUE;
        case IDC_BOT_PLAY_BEST:
          // BotInput may be null, and the best attempt needs that queue to play into.
          if (BotInput) PlayBotBest(BotInput);
          return TRUE;
        case IDC_BOT_SAVE:
          GatherFields(dialog);
          ZELVD_SilenceSound();
          SaveBotFile(dialog);
          return TRUE;
        case IDC_BOT_LOAD:
          ZELVD_SilenceSound();
          LoadBotFile(dialog);
          return TRUE;
        case IDC_BOT_CLEAR:
          ClearSlots(dialog);
          return TRUE;
        // The dialog manager reports Enter as IDOK and Escape as IDCANCEL, so both keys close the
        // window.
        case IDOK:
        case IDCANCEL:
          CloseBasicBot();
          return TRUE;
      }
      break;
    case WM_CLOSE:
    case WM_QUIT:
      CloseBasicBot();
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void ShowBasicBot() {
  if (!BotPrepared) {
    SeedBotRandom(static_cast<uint32_t>(std::rand()));
    SetBotDefaults();
    BotPrepared = 1;
  }
  if (BasicBotWindow) {
    SetFocus(BasicBotWindow);
    return;
  }
  // Both flags must be set before CreateDialogA, which sends WM_INITDIALOG before it returns:
  // ShowFields already picks the button slots by BotEditingPlayer1. A failed creation returns
  // null, which counts as closed.
  BotEditingPlayer1 = 1;
  BotRunning = 0;
  BasicBotWindow = CreateDialogA(ModuleInstance, "BASICBOT", nullptr, BasicBotProc);
}

void RunBasicBotWindowStep() {
  if (!BasicBotWindow || !BotInput) return;
  // The result is a set of bits telling which outputs changed enough to show; the fields without a
  // bit are left alone in this frame.
  int32_t show = RunBotStep(BotInput);
  if (show & BOT_SHOW_BEST) {
    char best[64];
    FormatBotBest(best, sizeof(best));
    SetDlgItemTextA(BasicBotWindow, IDC_BOT_BEST, best);
    static char moves[kBotMovesTextSize];
    FormatBotMoves(moves, BotBestMoves);
    SetDlgItemTextA(BasicBotWindow, IDC_BOT_BEST_INPUT, moves);
  }
  if (show & BOT_SHOW_COUNTS) {
    SetDlgItemInt(BasicBotWindow, IDC_BOT_ATTEMPTS, static_cast<UINT>(BotAttempts), TRUE);
    SetDlgItemInt(BasicBotWindow, IDC_BOT_FRAMES, static_cast<UINT>(BotTotalFrames), TRUE);
  }
}

// The fields are read while their controls still exist. The global is cleared before
// DestroyWindow, so a close or a step reached during the destruction finds the window closed and
// returns. A modeless dialog is ended by DestroyWindow, not by EndDialog.
void CloseBasicBot() {
  if (!BasicBotWindow) return;
  GatherFields(BasicBotWindow);
  HWND window = BasicBotWindow;
  BasicBotWindow = nullptr;
  DestroyWindow(window);
}
