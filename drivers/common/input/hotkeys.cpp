// Hotkey values: the built-in defaults and the per-frame key test of every command.
#include "drivers/common/input/hotkeys.h"

#include <cstring>

#include "drivers/common/input/input_logic.h"
#include "drivers/common/settings/settings.h"

int32_t UsableHotkey(int32_t value) {
  // The configuration file is outside input: a stray bit could name a key past the 256-entry
  // arrays or a modifier that no test checks, so such a value binds nothing.
  if (value & ~(HOTKEY_KEY_MASK | HOTKEY_MODIFIERS)) return 0;
  if (!(value & HOTKEY_KEY_MASK)) return 0;
  return value;
}

namespace {

struct DefaultHotkey {
  int32_t id;
  int32_t value;
};

constexpr int32_t kCtrl = HOTKEY_CTRL;
constexpr int32_t kShift = HOTKEY_SHIFT;

const DefaultHotkey kDefaultHotkeys[] = {
    {1, kCtrl | 0x13},    // Reset: Ctrl + R
    {2, 0xC5},            // Pause
    {3, 0x2B},            // Frame Advance: Backslash
    {4, 0x58},            // Screenshot: F12
    {5, 0x01},            // Hide Menu Toggle: Escape
    {7, 0x0C},            // Speed Down: Minus
    {9, 0x0D},            // Speed Up: Equals
    {11, 0x0F},           // Turbo: Tab
    {24, kCtrl | 0x3F},   // Save State: Ctrl + F5
    {36, kCtrl | 0x41},   // Load State: Ctrl + F7
    {26, kShift | 0x44},  // Save State to Slot 0: Shift + F10
    {38, 0x44},           // Load State from Slot 0: F10
    {52, 0x34},           // Movie Frame Display Toggle: Period
    {61, kCtrl | 0x42},   // Eject or Insert FDS Disk: Ctrl + F8
    {62, kCtrl | 0x40},   // Switch FDS Disk Side: Ctrl + F6
    {53, 0x33},           // Toggle Input Display: Comma
    {51, kShift | 0x09},  // Toggle Read-Only: Shift + 8
    {74, 0x13},           // Rewind: R
};

struct ModifierPair {
  int32_t leftBit, rightBit;
  uint32_t leftCode, rightCode;
};
// In the order the test applies them.
const ModifierPair kPairs[3] = {
    {HOTKEY_LEFT_ALT, HOTKEY_RIGHT_ALT, SCAN_LEFT_ALT, SCAN_RIGHT_ALT},
    {HOTKEY_LEFT_CTRL, HOTKEY_RIGHT_CTRL, SCAN_LEFT_CTRL, SCAN_RIGHT_CTRL},
    {HOTKEY_LEFT_SHIFT, HOTKEY_RIGHT_SHIFT, SCAN_LEFT_SHIFT, SCAN_RIGHT_SHIFT},
};

}  // namespace

void SetDefaultHotkeys() {
  std::memset(ZELVD_CommandMapping, 0, sizeof(ZELVD_CommandMapping));
  for (const DefaultHotkey& d : kDefaultHotkeys) ZELVD_CommandMapping[d.id] = d.value;
  // The number row selects slots 0-9: the 0 key (0x0B) sits after 9 on the keyboard.
  ZELVD_CommandMapping[12] = 0x0B;
  for (int32_t n = 1; n <= 9; n++) {
    ZELVD_CommandMapping[12 + n] = 0x01 + n;             // Savestate Slot n: n
    ZELVD_CommandMapping[26 + n] = kShift | (0x3A + n);  // Save State to Slot n: Shift + Fn
    ZELVD_CommandMapping[38 + n] = 0x3A + n;             // Load State from Slot n: Fn
  }
}

int IsCommandKeyActive(int id) {
  if (id < 0 || id >= kCommandCount) return 0;
  const int32_t value = UsableHotkey(ZELVD_CommandMapping[id]);
  if (!value) return 0;
  const uint32_t key = uint32_t(value & HOTKEY_KEY_MASK);
  // Frame advance repeats while held; turbo lasts as long as the key is down; everything
  // else fires once per press.
  const uint8_t* keys = KeyPressPulse;
  const uint8_t* modifiers = KeyHeldFrames;
  if (id == kFrameAdvanceCommand) {
    keys = KeyRepeatState;
    modifiers = KeyRepeatState;
  } else if (id == kTurboCommand) {
    keys = KeyHeldFrames;
  }
  for (const ModifierPair& pair : kPairs) {
    const bool leftDown = modifiers[pair.leftCode] != 0;
    const bool rightDown = modifiers[pair.rightCode] != 0;
    if (value & (pair.leftBit | pair.rightBit)) {
      const bool satisfied = ((value & pair.leftBit) && leftDown) || ((value & pair.rightBit) && rightDown);
      if (!satisfied) return 0;
    } else {
      // A held modifier the value does not name blocks it (Shift + F1 saves, F1 loads),
      // unless the held modifier is the bound key itself.
      if (leftDown && pair.leftCode != key) return 0;
      if (rightDown && pair.rightCode != key) return 0;
    }
  }
  return keys[key] != 0;
}

int32_t StepHotkeyCapture(int32_t* captured, int32_t (*newlyPressed)(uint32_t code), const uint8_t* held) {
  int32_t modifiers = *captured & HOTKEY_MODIFIERS;
  const uint32_t previousKey = uint32_t(*captured & HOTKEY_KEY_MASK);
  for (const ModifierPair& pair : kPairs)
    if (previousKey == pair.leftCode || previousKey == pair.rightCode)
      modifiers |= pair.leftBit | pair.rightBit;
  for (uint32_t code = 1; code < kKeyCodeCount; code++) {
    if (!newlyPressed(code)) continue;
    int32_t value = modifiers | int32_t(code);
    // A modifier pressed as the key itself does not also require its own pair.
    for (const ModifierPair& pair : kPairs)
      if (code == pair.leftCode || code == pair.rightCode) value &= ~(pair.leftBit | pair.rightBit);
    *captured = value;
    return 0;
  }
  if (!*captured) return 0;
  for (uint32_t code = 0; code < kKeyCodeCount; code++)
    if (held[code]) return 0;
  return 1;
}
