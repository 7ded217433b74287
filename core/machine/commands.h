// Simple commands and the emulator command table.
//
// Simple commands are the console-level actions every netplay participant and every movie
// must see: they are sent to the server while netplay runs and recorded into a movie being
// recorded. The command table is the list of user actions the front end binds to hotkeys;
// PollHotkeyCommands calls their handlers on key-down and key-up edges.
#pragma once

#include <cstdint>

// Simple command numbers: one byte on the wire, five bits in a movie's command event.
enum : int32_t {
  SIMPLE_CMD_RESET = 1,
  SIMPLE_CMD_POWER = 2,
  SIMPLE_CMD_INSERT_COIN = 7,
  SIMPLE_CMD_DIPSWITCH = 8,  // 8-15: toggle DIP switch number - 8
  SIMPLE_CMD_FDS_EJECT_INSERT = 24,
  SIMPLE_CMD_FDS_SELECT_SIDE = 26,
};
// The largest number a movie's command event can carry; larger ones are never requested.
constexpr int32_t kSimpleCommandMax = 31;

// Command categories, the index into CommandCategoryNames.
enum : int32_t {
  CMD_CAT_MISC = 0,
  CMD_CAT_SPEED = 1,
  CMD_CAT_STATE = 2,
  CMD_CAT_MOVIE = 3,
  CMD_CAT_SOUND = 4,
  CMD_CAT_AVI = 5,
  CMD_CAT_FDS = 6,
  CMD_CAT_VS_SYS = 7,
};
constexpr int32_t kCommandCategoryCount = 8;
constexpr int32_t kCommandCount = 76;

// "Misc.", "Speed", "State", "Movie", "Sound", "AVI", "FDS", "VS Sys".
extern const char* const CommandCategoryNames[kCommandCategoryCount];

struct CommandDescriptor {
  int32_t id;         // equal to the row's index
  int32_t category;   // CMD_CAT_*
  void (*press)();    // key went down (null: none)
  void (*release)();  // key went up (null: none)
  int32_t lastState;  // key state at the previous poll
  const char* name;   // as the hotkey list shows it
};

extern CommandDescriptor CommandTable[kCommandCount];
// The id of the row being polled; the shared row handlers derive their slot, speed step or
// DIP switch from it.
extern int32_t CurrentCommandId;

// Menus, hotkeys and the debugger: while netplay runs the command goes to the server only;
// otherwise it is executed and recorded into a movie being recorded. Numbers outside
// 0..kSimpleCommandMax are refused.
void RequestSimpleCommand(int32_t command);
// Netplay arrivals and movie playback: execute only. Unknown numbers do nothing.
void ExecuteSimpleCommand(int32_t command);

// Wrappers for menus and the debugger.
void CmdPower();
void CmdReset();
void CmdInsertCoin();
int32_t CmdEjectOrInsertFdsDisk();  // returns 1
void CmdSwitchFdsDiskSide();
// Switch n (0-7) through the simple command.
void ToggleDipSwitch(int32_t n);

// Once per frame from the front end's input poll: test(id) says whether the command's key is
// down; press handlers run when a key goes down, release handlers when it goes up, in id
// order, once per change.
void PollHotkeyCommands(int (*test)(int id));

// Row handlers shared by several rows; they read CurrentCommandId.
void CmdSpeed();
void CmdSavestateSlot();
void CmdSaveState();
void CmdLoadState();
void CmdSoundVolume();
void CmdToggleDipswitch();
void CmdViewSaveSlots();
