// The gamepad reader on synthetic key states: default pad-1 keys, turbo on the autofire
// phase, alternate turbo, auto-hold and its clear key.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "core/machine/frame_control.h"
#include "core/ppu/video.h"
#include "drivers/common/input/input_logic.h"

namespace {

constexpr uint8_t kLeftAlt = 56, kLeftCtrl = 29, kTab = 15, kEnter = 28;
constexpr uint8_t kUp = 200, kDown = 208, kLeft = 203, kRight = 205;
constexpr uint8_t kTurboA = 44, kTurboB = 45;     // Z, X bound by the tests
constexpr uint8_t kHoldKey = 57, kClearKey = 14;  // Space, Backspace

class Gamepads : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearKeyArrays();
    SetDefaultBindings();
    AutoHoldMask = AutoHoldPressed = 0;
    AutoHoldWindow = 0;
    AlternateTurbo = 0;
    AutofireOn = 0;
    ClearMessage();
  }
  void TearDown() override {
    ResetSettings();
    ClearKeyArrays();
    AutoHoldMask = AutoHoldPressed = 0;
    AutoHoldWindow = 0;
    AlternateTurbo = 0;
    AutofireOn = 0;
    ClearMessage();
  }
  // One frame with these keys down: key arrays, auto-hold keys, then the reader.
  uint32_t Frame(std::initializer_list<uint8_t> keys) {
    uint8_t state[kKeyCodeCount] = {};
    for (uint8_t k : keys) state[k] = 0x80;
    UpdateKeyArrays(state, 0);
    UpdateAutoHoldKeys();
    ReadGamepads();
    return GamepadWord;
  }
  static void Bind(InputBinding& b, uint8_t key) {
    b = InputBinding{};
    b.code[0] = key;
    b.count = 1;
  }
};

TEST_F(Gamepads, DefaultPadOneKeysGiveTheirBits) {
  const struct {
    uint8_t key;
    uint32_t bit;
  } cases[] = {{kLeftAlt, 0x01}, {kLeftCtrl, 0x02}, {kTab, 0x04},  {kEnter, 0x08},
               {kUp, 0x10},      {kDown, 0x20},     {kLeft, 0x40}, {kRight, 0x80}};
  for (const auto& c : cases) {
    EXPECT_EQ(Frame({c.key}), c.bit) << int(c.key);
    EXPECT_EQ(Frame({}), 0u);
  }
  EXPECT_EQ(Frame({kLeftAlt, kRight}), 0x81u);
}

TEST_F(Gamepads, TurboFollowsTheAutofirePhaseAndAlternates) {
  Bind(GamePadBindings[1][8], kTurboA);  // pad 2
  Bind(GamePadBindings[1][9], kTurboB);
  for (int alternate = 0; alternate < 2; alternate++) {
    SetAlternateTurbo(alternate);
    for (int32_t on = 0; on < 2; on++) {
      AutofireOn = on;
      uint32_t word = Frame({kTurboA, kTurboB});
      uint32_t a = (word >> 8) & 1, b = (word >> 9) & 1;
      SCOPED_TRACE(testing::Message() << "alternate " << alternate << " phase " << on);
      EXPECT_EQ(a, uint32_t(on));
      EXPECT_EQ(b, uint32_t(on ^ alternate));
      if (alternate) {
        EXPECT_FALSE(a && b);
      }
      EXPECT_EQ(word & ~0x300u, 0u);
    }
  }
}

TEST_F(Gamepads, AutoHoldTogglesOncePerWindow) {
  AutoHoldKey = kHoldKey;
  EXPECT_EQ(Frame({kHoldKey, kRight}), 0u);  // held button reads released while its key is down
  EXPECT_EQ(AutoHoldMask, 0x80u);
  EXPECT_STREQ(MessageText, "Held:   >     ");
  EXPECT_EQ(Frame({kHoldKey}), 0x80u);
  for (int i = 0; i < 30; i++) Frame({kHoldKey});
  Frame({kHoldKey, kRight});  // second tap inside the window
  EXPECT_EQ(AutoHoldMask, 0x80u);
  for (int i = 0; i < 200; i++) Frame({kHoldKey});  // the window runs out
  Frame({kHoldKey, kRight});
  EXPECT_EQ(AutoHoldMask, 0u);
  // Pad 2 extends the text.
  Bind(GamePadBindings[1][0], 30);
  Frame({kHoldKey, kLeftAlt, 30});
  EXPECT_STREQ(MessageText, "Held:     A        A   ");
  EXPECT_EQ(Frame({}), 0x101u);  // held buttons press themselves once the keys are up
}

TEST_F(Gamepads, ClearKeyDropsEveryHeldButton) {
  AutoHoldKey = kHoldKey;
  AutoHoldClearKey = kClearKey;
  Frame({kHoldKey, kUp});
  Frame({});
  EXPECT_EQ(Frame({}), 0x10u);
  EXPECT_EQ(Frame({kClearKey}), 0u);
  EXPECT_STREQ(MessageText, "Held:         ");
  EXPECT_EQ(AutoHoldMask | AutoHoldPressed | AutoHoldWindow, 0u);
}

}  // namespace
