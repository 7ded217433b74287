// Bindings of the virtual buttons: the active test, the text that names them, the built-in
// defaults and the joystick numbers found again from the GUIDs at start-up.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drivers/common/input/input_logic.h"

InputBinding TopRiderBindings[8];
// While this is null, IsBindingActive treats joystick entries as not pressed; keyboard entries
// still work.
int32_t (*JoystickEntryTest)(uint8_t device, uint16_t code);
// While this is null, DescribeEntry falls back to its own arrow names and plain key numbers.
int32_t (*KeyNameLookup)(uint32_t scanCode, char* out, uint32_t size);

namespace {

// clang-format off
// Scan codes of the default keys.
enum : uint8_t {
  // Names without a value continue from the one before, so their order is the scan code order: K_Q
  // = 16 leads to K_ENTER = 28 and K_LCTRL = 29. A name inserted in such a run shifts every later
  // one up to the next explicit value.
  K_ESCAPE = 1, K_1 = 2, K_0 = 11, K_MINUS = 12, K_EQUALS = 13, K_BACKSPACE = 14, K_TAB = 15,
  K_Q = 16, K_W, K_E, K_R, K_T, K_Y, K_U, K_I, K_O, K_P, K_LBRACKET, K_RBRACKET, K_ENTER,
  K_LCTRL, K_A, K_S, K_D, K_F, K_G, K_H, K_J, K_K, K_L, K_SEMICOLON, K_APOSTROPHE, K_GRAVE,
  K_LSHIFT, K_BACKSLASH, K_Z, K_X, K_C, K_V, K_B, K_N, K_M, K_COMMA, K_PERIOD, K_SLASH,
  K_RSHIFT, K_NUM_STAR, K_LALT, K_SPACE, K_CAPSLOCK, K_F1, K_F10 = 68, K_NUMLOCK = 69,
  K_NUM7 = 71, K_NUM8, K_NUM9, K_NUM_MINUS, K_NUM4, K_NUM5, K_NUM6, K_NUM_PLUS, K_NUM1, K_NUM2,
  K_NUM3, K_NUM0, K_NUM_PERIOD, K_F11 = 87, K_F12 = 88, K_NUM_DIVIDE = 181, K_RALT = 184,
  K_PAUSE = 197, K_HOME = 199, K_UP = 200, K_PGUP = 201, K_202 = 202, K_LEFT = 203,
  K_RIGHT = 205, K_END = 207, K_DOWN = 208, K_PGDN = 209, K_INS = 210, K_DEL = 211,
};

// In this and the following tables the position is the virtual button's index in its binding
// array, so reordering keys reassigns buttons.
const uint8_t kPad1Keys[8] = {K_LALT, K_LCTRL, K_TAB, K_ENTER, K_UP, K_DOWN, K_LEFT, K_RIGHT};
// A 3 x 4 block of the keyboard.
const uint8_t kPadBlockKeys[12] = {K_O, K_P, K_LBRACKET, K_RBRACKET, K_K, K_L,
                                   K_SEMICOLON, K_APOSTROPHE, K_M, K_COMMA, K_PERIOD, K_SLASH};
const uint8_t kHyperShotKeys[4] = {K_Q, K_W, K_E, K_R};
const uint8_t kMahjongKeys[21] = {K_Q, K_W, K_E, K_R, K_T, K_A, K_S, K_D, K_F, K_G, K_H,
                                  K_J, K_K, K_L, K_Z, K_X, K_C, K_V, K_B, K_N, K_M};
const uint8_t kQuizKingKeys[6] = {K_Q, K_W, K_E, K_R, K_T, K_Y};
// The function keys are consecutive codes, so K_F1 + 7 is F8 (66). The digits work the same way
// from K_1, with K_1 + 8 as the 9 key and K_0 right after it.
const uint8_t kFamilyKeyboardKeys[72] = {
    K_F1, K_F1 + 1, K_F1 + 2, K_F1 + 3, K_F1 + 4, K_F1 + 5, K_F1 + 6, K_F1 + 7,
    K_1, K_1 + 1, K_1 + 2, K_1 + 3, K_1 + 4, K_1 + 5, K_1 + 6, K_1 + 7, K_1 + 8, K_0,
    K_MINUS, K_EQUALS, K_BACKSLASH, K_BACKSPACE, K_ESCAPE,
    K_Q, K_W, K_E, K_R, K_T, K_Y, K_U, K_I, K_O, K_P,
    K_GRAVE, K_LBRACKET, K_ENTER, K_LCTRL,
    K_A, K_S, K_D, K_F, K_G, K_H, K_J, K_K, K_L,
    K_SEMICOLON, K_APOSTROPHE, K_RBRACKET, K_NUM0, K_LSHIFT,
    K_Z, K_X, K_C, K_V, K_B, K_N, K_M,
    K_COMMA, K_PERIOD, K_SLASH, K_RALT, K_RSHIFT, K_LALT, K_SPACE, K_DEL, K_END, K_PGDN,
    K_UP, K_LEFT, K_RIGHT, K_DOWN,
};
// Key 96 is unbound (0).
const uint8_t kSuborKeyboardKeys[96] = {
    K_ESCAPE, K_F1, K_F1 + 1, K_F1 + 2, K_F1 + 3, K_F1 + 4, K_F1 + 5, K_F1 + 6, K_F1 + 7,
    K_F1 + 8, K_F10, K_F11, K_F12, K_NUMLOCK, K_GRAVE,
    K_1, K_1 + 1, K_1 + 2, K_1 + 3, K_1 + 4, K_1 + 5, K_1 + 6, K_1 + 7, K_1 + 8, K_0,
    K_MINUS, K_EQUALS, K_BACKSPACE, K_INS, K_HOME, K_PGUP, K_PAUSE, K_NUM_DIVIDE, K_NUM_STAR,
    K_NUM_MINUS, K_TAB,
    K_Q, K_W, K_E, K_R, K_T, K_Y, K_U, K_I, K_O, K_P,
    K_LBRACKET, K_RBRACKET, K_ENTER, K_DEL, K_202, K_PGDN, K_NUM7, K_NUM8, K_NUM9, K_NUM_PLUS,
    K_CAPSLOCK,
    K_A, K_S, K_D, K_F, K_G, K_H, K_J, K_K, K_L,
    K_SEMICOLON, K_APOSTROPHE, K_NUM4, K_NUM5, K_NUM6, K_LSHIFT,
    K_Z, K_X, K_C, K_V, K_B, K_N, K_M,
    K_COMMA, K_PERIOD, K_SLASH, K_BACKSLASH, K_UP, K_NUM1, K_NUM2, K_NUM3, K_LCTRL, K_LALT,
    K_SPACE, K_LEFT, K_DOWN, K_RIGHT, K_NUM0, K_NUM_PERIOD, 0,
};
// clang-format on

// One keyboard entry per key; 0 leaves the binding empty.
void FillKeys(InputBinding* bindings, const uint8_t* keys, uint32_t count) {
  for (uint32_t i = 0; i < count; i++) {
    // Resetting the whole binding drops earlier entries and leaves type, device and GUID at zero.
    // Type 0 means keyboard, so only the code and the count remain to be set.
    bindings[i] = InputBinding{};
    if (!keys[i]) continue;
    bindings[i].code[0] = keys[i];
    bindings[i].count = 1;
  }
}

// A set is one flat run of bindings, so two-dimensional arrays are entered through their first
// element with the total count: the two power pad sides of 12 make 24.
struct SavedSet {
  InputBinding* bindings;
  uint32_t count;
};
// Every set stored in the configuration file (Top Rider is not).
const SavedSet kSavedSets[] = {
    {&GamePadBindings[0][0], 40}, {&PowerPadBindings[0][0], 24}, {FamilyKeyboardBindings, 72},
    {SuborKeyboardBindings, 96},  {QuizKingBindings, 6},         {FamilyTrainerBindings, 12},
    {HyperShotBindings, 4},       {MahjongBindings, 21},
};

uint32_t EntryCount(const InputBinding* binding) {
  // The count may come from the configuration file, so readers clamp it here to stay inside the
  // entry arrays. The stored count is left unchanged.
  return binding->count < kMaxBindingEntries ? binding->count : kMaxBindingEntries;
}

// Appends text at *used, always leaving the buffer terminated.
void Append(char* out, uint32_t size, uint32_t* used, const char* text) {
  uint32_t length = uint32_t(std::strlen(text));
  // One byte is kept for the terminator, and *used must be below size on entry. With size 512 and
  // 510 bytes used, a two-character text is cut to one and *used ends at 511.
  if (*used + length >= size) length = size - 1 - *used;
  std::memcpy(out + *used, text, length);
  *used += length;
  out[*used] = 0;
}

void DescribeEntry(const InputBinding* b, uint32_t i, char* out, uint32_t size) {
  out[0] = 0;
  if (b->type[i] == 0) {
    uint32_t code = b->code[i];
    char name[64] = {};
    // The lookup must both succeed and produce text; an empty name falls through to the built-in
    // ones.
    if (code < kKeyCodeCount && KeyNameLookup && KeyNameLookup(code, name, sizeof(name)) && name[0]) {
      std::snprintf(out, size, "KB: %s", name);
      return;
    }
    // Arrow keys stay readable without a system name; any other unnamed key shows its number,
    // padded to three digits, such as "KB: 005".
    const char* arrow = code == 200   ? "Up Arrow"
                        : code == 203 ? "Left Arrow"
                        : code == 205 ? "Right Arrow"
                        : code == 208 ? "Down Arrow"
                                      : nullptr;
    if (arrow)
      std::snprintf(out, size, "KB: %s", arrow);
    else
      std::snprintf(out, size, "KB: %03d", code);
    return;
  }
  uint32_t code = b->code[i];
  int used = std::snprintf(out, size, "JS %d ", b->device[i]);
  // Without this check, size - used below could wrap around to a huge length.
  if (used < 0 || uint32_t(used) >= size) return;
  // The axis bit takes precedence over the hat bit, and a code with neither is a button. 0xC001
  // reads "axis y-", 0x2012 reads "hat 1:2" and 5 reads "button 5".
  if (code & JOY_AXIS) {
    // The two axis bits can also hold 3, which names no axis; the fourth text keeps that index
    // inside the array.
    static const char* const kAxes[4] = {"x", "y", "z", "?"};
    std::snprintf(out + used, size - used, "axis %s%s", kAxes[code & 3],
                  (code & JOY_AXIS_NEGATIVE) ? "-" : "+");
  } else if (code & JOY_HAT) {
    std::snprintf(out + used, size - used, "hat %u:%u", (code >> 4) & 3, code & 3);
  } else {
    std::snprintf(out + used, size - used, "button %u", code & 0x7F);
  }
}

}  // namespace

int32_t IsBindingActive(const InputBinding* binding) {
  uint32_t count = EntryCount(binding);
  for (uint32_t i = 0; i < count; i++) {
    uint16_t code = binding->code[i];
    if (binding->type[i] == 0) {
      // The held count stays non-zero for as long as the key is down, so the binding is active for
      // the whole press and not just at its start.
      if (code < kKeyCodeCount && KeyHeldFrames[code]) return 1;
    } else if (binding->type[i] == 1) {
      if (JoystickEntryTest && JoystickEntryTest(binding->device[i], code)) return 1;
    }
  }
  return 0;
}

char* DescribeBinding(const InputBinding* binding) {
  char text[512] = {};
  uint32_t used = 0;
  uint32_t count = EntryCount(binding);
  for (uint32_t i = 0; i < count; i++) {
    if (binding->type[i] > 1) continue;  // an entry nothing can press
    char entry[96];
    DescribeEntry(binding, i, entry, sizeof(entry));
    // Testing used rather than i avoids a leading comma when the first entry was skipped.
    if (used) Append(text, sizeof(text), &used, ", ");
    Append(text, sizeof(text), &used, entry);
  }
  // The copy is exactly as long as the text plus its terminator. A binding with nothing to show
  // still gives an allocated empty string, so null means only that allocation failed.
  size_t length = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(length));
  if (copy) std::memcpy(copy, text, length);
  return copy;
}

void SetDefaultBindings() {
  // FillKeys below covers just the eight buttons of pad 1, so the other pads are emptied here.
  std::memset(GamePadBindings, 0, sizeof(GamePadBindings));
  FillKeys(GamePadBindings[0], kPad1Keys, 8);
  FillKeys(PowerPadBindings[0], kPadBlockKeys, 12);
  // Both power pad sides and the Family Trainer get the same twelve keys, so with the defaults one
  // key presses the same position on either side.
  FillKeys(PowerPadBindings[1], kPadBlockKeys, 12);
  FillKeys(FamilyTrainerBindings, kPadBlockKeys, 12);
  FillKeys(HyperShotBindings, kHyperShotKeys, 4);
  FillKeys(MahjongBindings, kMahjongKeys, 21);
  FillKeys(QuizKingBindings, kQuizKingKeys, 6);
  FillKeys(FamilyKeyboardBindings, kFamilyKeyboardKeys, 72);
  FillKeys(SuborKeyboardBindings, kSuborKeyboardKeys, 96);
  std::memset(TopRiderBindings, 0, sizeof(TopRiderBindings));
}

// Run this after the saved bindings are loaded, as it overwrites their device numbers from the
// stored GUIDs. find is called without a null check.
void ResolveJoystickNumbers(uint8_t (*find)(const uint8_t guid[16])) {
  for (const SavedSet& set : kSavedSets) {
    for (uint32_t n = 0; n < set.count; n++) {
      InputBinding& b = set.bindings[n];
      uint32_t count = EntryCount(&b);
      // Keyboard entries are skipped and keep their device number; nothing but the joystick number
      // changes, so the GUID can be resolved again later.
      for (uint32_t i = 0; i < count; i++)
        if (b.type[i] == 1) b.device[i] = find(b.guid[i]);
    }
  }
}
