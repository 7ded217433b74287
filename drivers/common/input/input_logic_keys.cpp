// The keyboard's three key arrays, stepped once per frame from a 256-byte key state, and the
// key latch of the hotkey capture.
#include <cstring>

#include "drivers/common/input/input_logic.h"

uint8_t KeyHeldFrames[kKeyCodeCount];
uint8_t KeyRepeatState[kKeyCodeCount];
uint8_t KeyPressPulse[kKeyCodeCount];
uint8_t KeyPressLatch[kKeyCodeCount];
uint8_t AutoHoldKeyDown;
uint8_t AutoHoldClearKeyDown;

static uint8_t JustPressedLatch[kKeyCodeCount];

int32_t KeyRepeatFastMode(int32_t soundOn, int32_t soundOptions, int32_t turboOn, int32_t speed) {
  return soundOn && !(soundOptions & SOPT_OLD_UPDATE) && (turboOn || speed > 63);
}

void UpdateKeyArrays(const uint8_t state[kKeyCodeCount], int32_t fastMode) {
  // Frames run faster than real time in fast mode, so the repeat waits more frames to start.
  const uint32_t threshold = fastMode ? 63 : 15;
  for (uint32_t i = 0; i < kKeyCodeCount; i++) {
    bool down = state[i] & 0x80;
    uint8_t held = KeyHeldFrames[i];
    // Past 255 the count cycles through 249-255, so the repeat gaps keep coming and a held
    // key never reads 0.
    held = down ? (held == 255 ? 249 : uint8_t(held + 1)) : 0;
    KeyHeldFrames[i] = held;
    if (!down) {
      KeyPressPulse[i] = 0;
      KeyPressLatch[i] = 0;
    } else if (!KeyPressLatch[i]) {
      uint8_t pulse = uint8_t(KeyPressPulse[i] + 1);
      if (pulse > 4) {
        pulse = 0;
        KeyPressLatch[i] = 1;
      }
      KeyPressPulse[i] = pulse;
    }
    KeyRepeatState[i] = (held > threshold && held % 6 == 0) ? 0 : held;
  }
}

void MarkKeyboardLost() { std::memset(KeyRepeatState, 0, sizeof(KeyRepeatState)); }

static uint8_t HeldKey(int32_t code) {
  if (code <= 0 || code >= int32_t(kKeyCodeCount)) return 0;  // 0 = no key
  return KeyHeldFrames[code];
}

// Read from the held counts rather than the repeat copy: the repeat gaps would let go of
// the auto-hold key for one frame in six once it is held past 15 frames, which restarts the
// toggle window and flips a held button again every sixth frame.
void UpdateAutoHoldKeys() {
  AutoHoldKeyDown = HeldKey(AutoHoldKey) ? 1 : 0;
  AutoHoldClearKeyDown = HeldKey(AutoHoldClearKey) ? 1 : 0;
}

void ClearKeyArrays() {
  std::memset(KeyHeldFrames, 0, sizeof(KeyHeldFrames));
  std::memset(KeyRepeatState, 0, sizeof(KeyRepeatState));
  std::memset(KeyPressPulse, 0, sizeof(KeyPressPulse));
  std::memset(KeyPressLatch, 0, sizeof(KeyPressLatch));
  AutoHoldKeyDown = AutoHoldClearKeyDown = 0;
  ClearKeyJustPressed();
}

int32_t KeyJustPressed(uint32_t scanCode) {
  if (scanCode >= kKeyCodeCount) return 0;
  if (!KeyHeldFrames[scanCode]) {
    JustPressedLatch[scanCode] = 0;
    return 0;
  }
  if (JustPressedLatch[scanCode]) return 0;
  JustPressedLatch[scanCode] = 1;
  return 1;
}

void ClearKeyJustPressed() { std::memset(JustPressedLatch, 0, sizeof(JustPressedLatch)); }

void LatchHeldKeys() {
  for (uint32_t code = 0; code < kKeyCodeCount; code++) JustPressedLatch[code] = KeyHeldFrames[code] ? 1 : 0;
}
