// The texts of the hotkey list: key names by scan code, the description of a combination and
// the list's filter.
#include <cstdio>
#include <cstring>

#include "drivers/common/input/hotkeys.h"
#include "drivers/common/settings/settings.h"

namespace {

// Being 8 bits wide, code cannot index past the 256 slots of KeyNames.
struct NamedKey {
  uint8_t code;
  const char* name;
};

// Scan codes of the standard keyboard layout; the extended keys (cursor block, right-hand
// modifiers) are their base code + 128.
const NamedKey kNamedKeys[] = {
    {1, "Escape"},
    {2, "1"},
    {3, "2"},
    {4, "3"},
    {5, "4"},
    {6, "5"},
    {7, "6"},
    {8, "7"},
    {9, "8"},
    {10, "9"},
    {11, "0"},
    {12, "Minus"},
    {13, "Equals"},
    {14, "Backspace"},
    {15, "Tab"},
    {16, "Q"},
    {17, "W"},
    {18, "E"},
    {19, "R"},
    {20, "T"},
    {21, "Y"},
    {22, "U"},
    {23, "I"},
    {24, "O"},
    {25, "P"},
    {26, "["},
    {27, "]"},
    {28, "Enter"},
    {29, "Left Ctrl"},
    {30, "A"},
    {31, "S"},
    {32, "D"},
    {33, "F"},
    {34, "G"},
    {35, "H"},
    {36, "J"},
    {37, "K"},
    {38, "L"},
    {39, "Semicolon"},
    {40, "Apostrophe"},
    {41, "Grave"},
    {42, "Left Shift"},
    {43, "Backslash"},
    {44, "Z"},
    {45, "X"},
    {46, "C"},
    {47, "V"},
    {48, "B"},
    {49, "N"},
    {50, "M"},
    {51, "Comma"},
    {52, "Period"},
    {53, "Slash"},
    {54, "Right Shift"},
    {55, "Numpad *"},
    {56, "Left Alt"},
    {57, "Space"},
    {58, "Caps Lock"},
    {59, "F1"},
    {60, "F2"},
    {61, "F3"},
    {62, "F4"},
    {63, "F5"},
    {64, "F6"},
    {65, "F7"},
    {66, "F8"},
    {67, "F9"},
    {68, "F10"},
    {69, "NumLock"},
    {70, "ScrollLock"},
    {71, "Numpad 7"},
    {72, "Numpad 8"},
    {73, "Numpad 9"},
    {74, "Numpad Minus"},
    {75, "Numpad 4"},
    {76, "Numpad 5"},
    {77, "Numpad 6"},
    {78, "Numpad Plus"},
    {79, "Numpad 1"},
    {80, "Numpad 2"},
    {81, "Numpad 3"},
    {82, "Numpad 0"},
    {83, "Numpad Period"},
    {86, "Backslash"},
    {87, "F11"},
    {88, "F12"},
    {156, "Numpad Enter"},
    {157, "Right Ctrl"},
    {181, "Numpad Divide"},
    {183, "PrintScrn"},
    {184, "Right Alt"},
    {197, "Pause"},
    {199, "Home"},
    {200, "Up Arrow"},
    {201, "PgUp"},
    {203, "Left Arrow"},
    {205, "Right Arrow"},
    {207, "End"},
    {208, "Down Arrow"},
    {209, "PgDn"},
    {210, "Ins"},
    {211, "Del"},
    {219, "Left Win"},
    {220, "Right Win"},
    {221, "AppMenu"},
};

// Indexed by scan code; null where the key has no name.
const char* KeyNames[kKeyCodeCount];

const char* NameOf(uint32_t code) {
  // The table is filled on first use, and the slot for code 1 doubles as the "already filled"
  // mark. That works because kNamedKeys has an entry for code 1; without it the whole table would
  // be copied again on every call.
  if (!KeyNames[1])
    for (const NamedKey& k : kNamedKeys) KeyNames[k.code] = k.name;
  return code < kKeyCodeCount ? KeyNames[code] : nullptr;
}

// "Ctrl + " for both sides, "Left Ctrl + " / "Right Ctrl + " for one, "" for none.
const char* PairPrefix(int32_t value, int32_t left, int32_t right, const char* both, const char* leftText,
                       const char* rightText) {
  // Both sides must be tested first, since a value with both bits set would also pass the
  // left-only test.
  if ((value & left) && (value & right)) return both;
  if (value & left) return leftText;
  if (value & right) return rightText;
  return "";
}

}  // namespace

// The position of each text is its filter number, so the order is fixed by the kHotkeyFilter
// constants: index 0 is no filter, the categories follow from index 1, and the last three come
// after them.
const char* const HotkeyFilterNames[kHotkeyFilterCount] = {
    "None", "Misc.", "Speed",  "State",    "Movie",      "Sound",
    "AVI",  "FDS",   "VS Sys", "Assigned", "Unassigned", "Conflicts",
};

const char* KeyName(int32_t value) {
  static char unnamed[16];
  // Modifier bits are dropped here, so a complete hotkey value can be passed as well as a bare
  // scan code.
  const uint32_t code = uint32_t(value & HOTKEY_KEY_MASK);
  if (const char* name = NameOf(code)) return name;
  // Code 84 has no entry and gives "Key 0x54". The buffer is shared by all calls, so a second
  // unnamed key overwrites the text returned for the first.
  std::snprintf(unnamed, sizeof(unnamed), "Key 0x%.2x", unsigned(code));
  return unnamed;
}

void DescribeHotkey(int32_t value, char* out, uint32_t size) {
  if (!size) return;
  // Terminated before the unbound check, so the caller gets an empty string rather than leftover
  // buffer contents.
  out[0] = 0;
  value = UsableHotkey(value);
  if (!value) return;
  // A value of HOTKEY_CTRL | 0x13 yields "Ctrl + ", two empty prefixes and "R", so "Ctrl + R".
  // KeyName's shared buffer is copied into out before anything can overwrite it.
  std::snprintf(
      out, size, "%s%s%s%s",
      PairPrefix(value, HOTKEY_LEFT_CTRL, HOTKEY_RIGHT_CTRL, "Ctrl + ", "Left Ctrl + ", "Right Ctrl + "),
      PairPrefix(value, HOTKEY_LEFT_ALT, HOTKEY_RIGHT_ALT, "Alt + ", "Left Alt + ", "Right Alt + "),
      PairPrefix(value, HOTKEY_LEFT_SHIFT, HOTKEY_RIGHT_SHIFT, "Shift + ", "Left Shift + ", "Right Shift + "),
      KeyName(value));
}

int32_t HotkeyPassesFilter(int32_t id, int32_t filter) {
  if (id < 0 || id >= kCommandCount) return 0;
  // Filtering works on the usable value, so a malformed setting is listed as unassigned, just as
  // the key test treats it.
  const int32_t value = UsableHotkey(ZELVD_CommandMapping[id]);
  if (filter == kHotkeyFilterNone) return 1;
  // Categories count from 0 but their filters from 1, because filter 0 is "None": filter 3 selects
  // category 2.
  if (filter > kHotkeyFilterNone && filter <= kCommandCategoryCount)
    return CommandTable[id].category == filter - 1;
  if (filter == kHotkeyFilterAssigned) return value != 0;
  if (filter == kHotkeyFilterUnassigned) return value == 0;
  if (filter == kHotkeyFilterConflicts) {
    // Unbound commands all share the value 0 and would otherwise be reported as conflicting with
    // one another.
    if (!value) return 0;
    // Whole values are compared, modifiers included, so the defaults Ctrl + R (command 1) and R
    // (command 74) are not a conflict.
    for (int32_t other = 0; other < kCommandCount; other++)
      if (other != id && UsableHotkey(ZELVD_CommandMapping[other]) == value) return 1;
  }
  // Reached by a bound value that no other command shares, and by a filter number outside the
  // known range.
  return 0;
}
