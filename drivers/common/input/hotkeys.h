// Hotkeys: every row of the core's command table can be bound to one keyboard key with
// optional Ctrl, Alt and Shift, as one value per command in ZELVD_CommandMapping
// (drivers/common/settings/settings.h, saved in the configuration file). This is the platform-neutral
// half: the value encoding, the built-in defaults, the per-frame key test the core's
// dispatcher calls, the texts that name keys, and the steps of the capture and list dialogs
// that need no window (drivers/windows/input/hotkeys.h has the dialogs).
#pragma once

#include <cstdint>

#include "core/machine/commands.h"

// A hotkey value: the DirectInput scan code in bits 0-7 (0 = no key) and the modifiers the
// command needs. Both bits of a pair set means either side of the keyboard satisfies it.
constexpr int32_t HOTKEY_KEY_MASK = 0xFF;
constexpr int32_t HOTKEY_LEFT_SHIFT = 0x10000;
constexpr int32_t HOTKEY_RIGHT_SHIFT = 0x20000;
constexpr int32_t HOTKEY_LEFT_CTRL = 0x40000;
constexpr int32_t HOTKEY_RIGHT_CTRL = 0x80000;
constexpr int32_t HOTKEY_LEFT_ALT = 0x100000;
constexpr int32_t HOTKEY_RIGHT_ALT = 0x200000;
constexpr int32_t HOTKEY_SHIFT = HOTKEY_LEFT_SHIFT | HOTKEY_RIGHT_SHIFT;
constexpr int32_t HOTKEY_CTRL = HOTKEY_LEFT_CTRL | HOTKEY_RIGHT_CTRL;
constexpr int32_t HOTKEY_ALT = HOTKEY_LEFT_ALT | HOTKEY_RIGHT_ALT;
constexpr int32_t HOTKEY_MODIFIERS = HOTKEY_SHIFT | HOTKEY_CTRL | HOTKEY_ALT;

// Scan codes of the modifier keys.
constexpr uint32_t SCAN_LEFT_CTRL = 29;
constexpr uint32_t SCAN_RIGHT_CTRL = 157;
constexpr uint32_t SCAN_LEFT_SHIFT = 42;
constexpr uint32_t SCAN_RIGHT_SHIFT = 54;
constexpr uint32_t SCAN_LEFT_ALT = 56;
constexpr uint32_t SCAN_RIGHT_ALT = 184;

// Command ids whose key test differs from the rest.
constexpr int32_t kFrameAdvanceCommand = 3;
constexpr int32_t kTurboCommand = 11;

// The value as it is used: values read from the configuration file with a key code past
// 255 or a modifier bit this encoding does not have, and values with modifiers but no key,
// are unbound (0). Every reader of ZELVD_CommandMapping goes through this.
int32_t UsableHotkey(int32_t value);

// Clears all 76 values, then binds the built-in defaults (start-up, before the configuration
// is read, and the list dialog's "Restore Defaults").
void SetDefaultHotkeys();

// The key test handed to PollHotkeyCommands: 1 while the command's key combination is down
// in the key arrays (drivers/common/input/input_logic.h). "Frame Advance" reads the repeating
// array, "Turbo" the held counts, every other command the four-frame press pulse; a held
// modifier the value does not name blocks the command.
int IsCommandKeyActive(int id);

// The name of the value's scan code ("Key 0x%.2x" for codes without one). The text stays
// valid until the next call.
const char* KeyName(int32_t value);
// The modifiers in the order Ctrl, Alt, Shift ("Ctrl + " for both sides, "Left Ctrl + " or
// "Right Ctrl + " for one) followed by the key name; empty for an unbound value. Always
// terminated; cut to fit size.
void DescribeHotkey(int32_t value, char* out, uint32_t size);

// ---- Steps of the key-capture dialog -----------------------------------------------------

// One pacing tick of the capture, after the keyboard was read: the first newly pressed scan
// code (newlyPressed(code) is 1 once per press; called for codes 1-255 in order until one
// is found) joins the modifiers captured so far; a modifier key captured earlier becomes
// its pair's "either side" bits. *captured holds the combination so far. Returns 1 when the
// capture is complete: nothing newly pressed, no key held (held[] is 256 counts) and
// something captured.
int32_t StepHotkeyCapture(int32_t* captured, int32_t (*newlyPressed)(uint32_t code), const uint8_t* held);

// ---- The list dialog's filter -------------------------------------------------------------

// Filter choices in the order of the list dialog's combo box: "None", the eight category
// names, "Assigned", "Unassigned", "Conflicts".
constexpr int32_t kHotkeyFilterNone = 0;
constexpr int32_t kHotkeyFilterAssigned = 1 + kCommandCategoryCount;
constexpr int32_t kHotkeyFilterUnassigned = kHotkeyFilterAssigned + 1;
constexpr int32_t kHotkeyFilterConflicts = kHotkeyFilterAssigned + 2;
constexpr int32_t kHotkeyFilterCount = kHotkeyFilterAssigned + 3;
extern const char* const HotkeyFilterNames[kHotkeyFilterCount];

// Whether command id belongs in the list under the filter (conflicts: its bound value
// equals another command's).
int32_t HotkeyPassesFilter(int32_t id, int32_t filter);
