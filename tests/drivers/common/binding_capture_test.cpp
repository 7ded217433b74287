// The binding capture's decisions: which input replaces, adds to or finishes a binding, the
// scan code of a key message, and the text of a single key.
#include "drivers/common/input/binding_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/input/input.h"

namespace {

// Builds the entries the capture tests feed in. Key and Joy entries go to AddCapturedInput, which
// writes into the InputBinding handed to StartBindingCapture and returns 1 once the capture is
// over, so the tests check both that result and the binding itself. A key entry leaves every field
// but the code at zero.
BindingEntry Key(uint16_t code) {
  BindingEntry e = {};
  e.code = code;
  return e;
}
// Type 1 marks a joystick entry. One byte value fills all 16 GUID bytes, so checking the last byte
// of the stored copy is enough to catch a short one.
BindingEntry Joy(uint8_t device, uint16_t code, uint8_t guidByte) {
  BindingEntry e = {};
  e.type = 1;
  e.device = device;
  e.code = code;
  std::memset(e.guid, guidByte, 16);
  return e;
}

TEST(BindingCapture, KeyJoystickKeyKeepsThreeAndOnlyAnImmediateRepeatEnds) {
  InputBinding b = {};
  b.count = 1;
  b.code[0] = 30;  // the old binding
  BindingCapture capture;
  StartBindingCapture(&capture, &b);
  EXPECT_EQ(AddCapturedInput(&capture, Key(45)), 0);
  EXPECT_EQ(b.count, 1u);
  EXPECT_EQ(b.code[0], 45) << "the first input replaces the old binding";
  EXPECT_EQ(AddCapturedInput(&capture, Joy(2, 5, 0xAB)), 0);
  // Code 45 is already stored in slot 0, but the joystick button came in between, so it is added
  // again as slot 2.
  EXPECT_EQ(AddCapturedInput(&capture, Key(45)), 0);
  EXPECT_EQ(AddCapturedInput(&capture, Key(45)), 1) << "an immediate repeat ends the capture";
  ASSERT_EQ(b.count, 3u);
  EXPECT_EQ(b.type[1], 1);
  EXPECT_EQ(b.device[1], 2);
  EXPECT_EQ(b.code[1], 5);
  EXPECT_EQ(b.guid[1][15], 0xAB);
  EXPECT_EQ(b.guid[2][0], 0) << "a key entry carries no joystick GUID";
}

TEST(BindingCapture, JoystickRepeatNeedsTheSameDevice) {
  InputBinding b = {};
  BindingCapture capture;
  StartBindingCapture(&capture, &b);
  EXPECT_EQ(AddCapturedInput(&capture, Joy(0, 3, 1)), 0);
  EXPECT_EQ(AddCapturedInput(&capture, Joy(1, 3, 2)), 0) << "button 3 of another joystick is another input";
  EXPECT_EQ(AddCapturedInput(&capture, Key(3)), 0) << "a key with the same code is another input";
  // This equals the second entry, not the one just before it, so it is stored, and the 1 comes
  // from reaching four entries.
  EXPECT_EQ(AddCapturedInput(&capture, Joy(1, 3, 2)), 1) << "the fourth entry ends it";
  EXPECT_EQ(b.count, 4u);
}

TEST(BindingCapture, ClearEmptiesAndLaterInputsAdd) {
  InputBinding b = {};
  b.count = 9;  // as a damaged configuration file may hold
  BindingCapture capture;
  StartBindingCapture(&capture, &b);
  ClearCapturedBinding(&capture);
  EXPECT_EQ(b.count, 0u);
  EXPECT_EQ(AddCapturedInput(&capture, Key(45)), 0);
  EXPECT_EQ(AddCapturedInput(&capture, Key(21)), 0);
  EXPECT_EQ(b.count, 2u) << "after Clear nothing is replaced any more";

  InputBinding damaged = {};
  damaged.count = 200;
  // Filled in directly instead of through StartBindingCapture, so the input takes the adding path,
  // where the count of 200 has to be cut to 4 before it can serve as an index.
  BindingCapture keep = {&damaged, 0};
  EXPECT_EQ(AddCapturedInput(&keep, Key(45)), 1) << "a full binding takes nothing more";
  EXPECT_EQ(damaged.count, 4u);
}

TEST(BindingCapture, ScanCodeOfAKeyMessage) {
  EXPECT_EQ(ScanCodeFromKeyMessage(0x002D0001u), 45u);
  // Bits 16-23 hold 0x4D, and the extended bit 24 adds 0x80, giving 0xCD.
  EXPECT_EQ(ScanCodeFromKeyMessage(0x014D0001u), 0xCDu) << "extended Right arrow";
  EXPECT_EQ(ScanCodeFromKeyMessage(0xC11C0001u), 0x9Cu) << "transition bits do not leak in";
}

int32_t NameOnlyForX(uint32_t code, char* out, uint32_t size) {
  if (code != 45) return 0;
  std::snprintf(out, size, "X");
  return 1;
}

TEST(BindingCapture, SingleKeyText) {
  char text[32];
  // The lookup is a global function pointer, so it is put back at the end. The checks in between
  // are EXPECT, not ASSERT, because an early return would leave the stub installed for later
  // tests.
  auto saved = KeyNameLookup;
  KeyNameLookup = NameOnlyForX;
  DescribeSingleKey(0, text, sizeof(text));
  EXPECT_STREQ(text, "not assigned");
  DescribeSingleKey(45, text, sizeof(text));
  EXPECT_STREQ(text, "X");
  // The stub returns 0 for 205, which selects the numeric fallback.
  DescribeSingleKey(205, text, sizeof(text));
  EXPECT_STREQ(text, "KB: 205");
  DescribeSingleKey(-3, text, sizeof(text));
  EXPECT_STREQ(text, "KB: -3") << "a value from the configuration file is shown, never looked up";
  KeyNameLookup = saved;
}

TEST(BindingCapture, DevicesWithADialog) {
  for (int32_t d = PORT_NONE; d <= PORT_ARKANOID; d++)
    EXPECT_EQ(PortDeviceHasDialog(d), d == PORT_GAMEPAD || d == PORT_POWERPADA || d == PORT_POWERPADB) << d;
  const int32_t withDialog[] = {EXP_FKB, EXP_SUBORKB, EXP_QUIZKING, EXP_FTRAINERA, EXP_FTRAINERB};
  for (int32_t d = EXP_NONE; d <= EXP_TOPRIDER; d++) {
    bool expected = false;
    for (int32_t w : withDialog) expected |= w == d;
    EXPECT_EQ(ExpansionDeviceHasDialog(d), expected ? 1 : 0) << d;
  }
}

}  // namespace
