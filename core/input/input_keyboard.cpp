// The Family Keyboard (9 rows) and the Subor keyboard (13 rows) on the expansion port: the
// program steps through the rows and reads four keys of one half-row at a time.
#include <cstring>

#include "core/input/input.h"

namespace {

// Key numbers (1-based index into the front end's key bytes; 0 = none) by row r, half m and
// bit i, at r x 8 + m x 4 + i. An entry may hold two keys on one line (low and high byte);
// on these two keyboards every line has one key, so the high bytes are 0.
constexpr uint16_t kFamilyKeyboardMap[9 * 8] = {
    8,  36, 35, 49, 50, 63, 21, 22,  // row 0
    7,  34, 48, 47, 62, 61, 19, 20,  // row 1
    6,  32, 46, 45, 60, 59, 33, 18,  // row 2
    5,  31, 30, 44, 58, 57, 17, 16,  // row 3
    4,  29, 42, 43, 56, 55, 15, 14,  // row 4
    3,  28, 27, 40, 41, 54, 13, 12,  // row 5
    2,  25, 39, 38, 53, 52, 26, 11,  // row 6
    1,  23, 24, 37, 51, 64, 9,  10,  // row 7
    66, 69, 71, 70, 72, 65, 68, 67,  // row 8
};

constexpr uint16_t kSuborKeyboardMap[13 * 8] = {
    19, 62, 61, 75, 3,  39, 20, 76,  // row 0
    17, 60, 59, 51, 2,  38, 18, 74,  // row 1
    29, 28, 52, 93, 9,  31, 50, 30,  // row 2
    24, 44, 66, 80, 6,  45, 25, 81,  // row 3
    48, 49, 84, 91, 8,  47, 83, 92,  // row 4
    37, 57, 73, 36, 1,  58, 16, 88,  // row 5
    22, 42, 65, 79, 5,  43, 23, 64,  // row 6
    26, 67, 68, 82, 7,  46, 27, 72,  // row 7
    41, 63, 78, 90, 4,  40, 21, 77,  // row 8
    0,  0,  0,  0,  0,  0,  0,  0,   // row 9
    89, 69, 53, 12, 13, 85, 86, 54,  // row 10
    35, 56, 34, 55, 11, 70, 33, 32,  // row 11
    15, 71, 14, 90, 10, 87, 95, 94,  // row 12
};

struct KeyboardState {
  uint8_t keys[96];   // non-zero = key n + 1 held
  uint32_t keyCount;  // 72 or 96
  const uint16_t* map;
  uint32_t rows;          // 9 or 13
  uint32_t row;           // 0 .. rows - 1
  uint8_t previousWrite;  // (last write) >> 1: bit 0 the column half, bit 1 the enable
};

KeyboardState Keyboard;

bool KeyHeld(uint32_t key) { return key != 0 && key <= Keyboard.keyCount && Keyboard.keys[key - 1] != 0; }

void UpdateKeyboard(void* data, int) {
  if (data) std::memcpy(Keyboard.keys, data, Keyboard.keyCount);
}

// Bit 1 selects the column half; with the enable (bit 2) on, its falling edge moves to the
// next row.
void WriteKeyboard(uint8_t v) {
  uint8_t u = uint8_t((v & 7) >> 1);
  if ((u & 2) && (Keyboard.previousWrite & 1) && !(u & 1)) Keyboard.row = (Keyboard.row + 1) % Keyboard.rows;
  Keyboard.previousWrite = u;
}

// Pressed keys pull their line low.
uint8_t ReadKeyboard(int w, uint8_t v) {
  if (w != 1) return v;
  uint32_t half = Keyboard.previousWrite & 1;
  uint8_t lines = 0;
  for (uint32_t i = 0; i < 4; i++) {
    uint16_t e = Keyboard.map[half * 4 + Keyboard.row * 8 + i];
    if (KeyHeld(e & 0xFF) || KeyHeld(e >> 8)) lines |= uint8_t(1u << (i + 1));
  }
  return uint8_t((v & 0xE1) | (~lines & 0x1E));
}

// The strobe line is the keyboard's row reset.
void StrobeKeyboard() {
  Keyboard.row = 0;
  Keyboard.previousWrite = 0;
}

ExpansionInputDevice KeyboardDevice = {ReadKeyboard,   WriteKeyboard, StrobeKeyboard,
                                       UpdateKeyboard, nullptr,       nullptr};

ExpansionInputDevice* Create(const uint16_t* map, uint32_t rows, uint32_t keyCount) {
  std::memset(Keyboard.keys, 0, sizeof Keyboard.keys);
  Keyboard.map = map;
  Keyboard.rows = rows;
  Keyboard.keyCount = keyCount;
  StrobeKeyboard();
  return &KeyboardDevice;
}

}  // namespace

ExpansionInputDevice* CreateFamilyKeyboard() { return Create(kFamilyKeyboardMap, 9, 72); }

ExpansionInputDevice* CreateSuborKeyboard() { return Create(kSuborKeyboardMap, 13, 96); }
