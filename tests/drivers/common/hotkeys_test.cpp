// Hotkeys: the built-in defaults, the key test over the keyboard arrays with modifiers, the
// per-frame poll reaching the command handlers, the texts of the list, the capture step and
// values from a damaged configuration file.
#include "drivers/common/input/hotkeys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "config_test_util.h"
#include "core/machine/commands.h"
#include "core/machine/frame_control.h"
#include "drivers/common/input/input_logic.h"
#include "drivers/common/settings/settings.h"

namespace {

constexpr uint8_t kR = 0x13, kPause = 0xC5, kBackslash = 0x2B, kTab = 0x0F, kF1 = 0x3B;
constexpr int kPauseCommand = 2, kLoadSlot1 = 39, kSaveSlot1 = 27, kReset = 1;

class Hotkeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    ClearKeyArrays();
    ClearCommandEdges();
  }
  void TearDown() override {
    if (IsPaused()) TogglePause();
    ResetSettings();
    ClearKeyArrays();
    ClearCommandEdges();
  }
  static void ClearCommandEdges() {
    for (CommandDescriptor& row : CommandTable) row.lastState = 0;
  }
  // One frame of the keyboard with these keys down.
  static void Frame(const std::vector<uint8_t>& keys) {
    uint8_t state[kKeyCodeCount] = {};
    for (uint8_t k : keys) state[k] = 0x80;
    UpdateKeyArrays(state, 0);
  }
  static std::string Describe(int32_t value) {
    char text[64];
    DescribeHotkey(value, text, sizeof(text));
    return text;
  }
};

TEST_F(Hotkeys, DefaultTableBindsEveryListedCommandAndNothingElse) {
  ZELVD_CommandMapping[0] = 0x1234;  // cleared first
  SetDefaultHotkeys();
  std::vector<std::pair<int, int32_t>> expected = {
      {1, 0xC0013},  {2, 0xC5},     {3, 0x2B},     {4, 0x58},     {5, 0x01},     {7, 0x0C},  {9, 0x0D},
      {11, 0x0F},    {12, 0x0B},    {24, 0xC003F}, {36, 0xC0041}, {26, 0x30044}, {38, 0x44}, {52, 0x34},
      {61, 0xC0042}, {62, 0xC0040}, {53, 0x33},    {51, 0x30009}, {74, 0x13},
  };
  for (int n = 1; n <= 9; n++) {
    expected.push_back({12 + n, 0x01 + n});
    expected.push_back({26 + n, 0x3003A + n});
    expected.push_back({38 + n, 0x3A + n});
  }
  int32_t want[kCommandCount] = {};
  for (auto [id, value] : expected) want[id] = value;
  for (int id = 0; id < kCommandCount; id++)
    EXPECT_EQ(ZELVD_CommandMapping[id], want[id]) << CommandTable[id].name;
  EXPECT_EQ(Describe(ZELVD_CommandMapping[1]), "Ctrl + R");
  EXPECT_EQ(Describe(ZELVD_CommandMapping[26]), "Shift + F10");
  EXPECT_EQ(Describe(ZELVD_CommandMapping[2]), "Pause");
}

TEST_F(Hotkeys, ModifiersNamedRequiredAndUnnamedBlock) {
  struct Case {
    int32_t value;
    std::vector<uint8_t> keys;
    int active;
  };
  const uint8_t lctrl = SCAN_LEFT_CTRL, rctrl = SCAN_RIGHT_CTRL, lshift = SCAN_LEFT_SHIFT,
                ralt = SCAN_RIGHT_ALT;
  const Case cases[] = {
      {0xC0013, {lctrl, kR}, 1},  // either Ctrl
      {0xC0013, {rctrl, kR}, 1},
      {0xC0013, {kR}, 0},                 // Ctrl required
      {0x40013, {rctrl, kR}, 0},          // only the left one named
      {0xC0013, {lctrl, lshift, kR}, 0},  // Shift held, not named
      {0xC0013, {lctrl, ralt, kR}, 0},    // Alt held, not named
      {0xC5, {lshift, kPause}, 0},        // Pause with Shift held does nothing
      {0xC5, {kPause}, 1},
      {0x2A, {lshift}, 1},                         // Left Shift alone as the key
      {0x2A, {lshift, SCAN_RIGHT_SHIFT}, 0},       // the other Shift still blocks
      {0x100013, {SCAN_LEFT_ALT, lshift, kR}, 0},  // Left Alt + R with Shift held
      {0x330013, {ralt, lshift, kR}, 1},           // Alt + Left Shift + R
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.value);
    ClearKeyArrays();
    ZELVD_CommandMapping[kPauseCommand] = c.value;
    uint8_t state[kKeyCodeCount] = {};
    for (uint8_t k : c.keys) state[k] = 0x80;
    UpdateKeyArrays(state, 0);
    EXPECT_EQ(IsCommandKeyActive(kPauseCommand), c.active);
  }
  EXPECT_EQ(IsCommandKeyActive(-1), 0);
  EXPECT_EQ(IsCommandKeyActive(kCommandCount), 0);
}

TEST_F(Hotkeys, EachCommandReadsItsOwnKeyArray) {
  ZELVD_CommandMapping[kFrameAdvanceCommand] = kBackslash;
  ZELVD_CommandMapping[kTurboCommand] = kTab;
  ZELVD_CommandMapping[kPauseCommand] = kPause;
  std::vector<int> advanceEdges, pauseActive;
  int turboActive = 0, previous = 0;
  for (int frame = 1; frame <= 40; frame++) {
    Frame({kBackslash, kTab, kPause});
    int advance = IsCommandKeyActive(kFrameAdvanceCommand);
    if (advance && !previous) advanceEdges.push_back(frame);
    previous = advance;
    if (IsCommandKeyActive(kPauseCommand)) pauseActive.push_back(frame);
    turboActive += IsCommandKeyActive(kTurboCommand);
  }
  // Frame advance repeats after the first 18 frames; a press pulses four frames; turbo holds.
  EXPECT_EQ(advanceEdges, (std::vector<int>{1, 19, 25, 31, 37}));
  EXPECT_EQ(pauseActive, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(turboActive, 40);
}

TEST_F(Hotkeys, PollRunsTheHandlerOncePerPressThroughTheKeyTest) {
  SetDefaultHotkeys();
  ASSERT_EQ(IsPaused(), 0);
  auto hold = [](const std::vector<uint8_t>& keys, int frames) {
    for (int i = 0; i < frames; i++) {
      Frame(keys);
      UpdateInputBuffers();  // the frame's poll: hotkeys first
    }
  };
  hold({kPause}, 30);
  EXPECT_EQ(IsPaused(), 1) << "held for 30 frames, toggled once";
  hold({}, 2);
  hold({kPause}, 3);
  EXPECT_EQ(IsPaused(), 0);
  hold({}, 2);
  hold({SCAN_LEFT_SHIFT}, 1);
  hold({SCAN_LEFT_SHIFT, kPause}, 5);
  EXPECT_EQ(IsPaused(), 0) << "an unnamed held modifier blocks the command";
  hold({}, 2);
  // Shift + F1 and F1 are different commands: only the one named by the modifiers is active.
  hold({SCAN_LEFT_SHIFT, kF1}, 1);
  EXPECT_EQ(CommandTable[kSaveSlot1].lastState, 1);
  EXPECT_EQ(CommandTable[kLoadSlot1].lastState, 0);
}

TEST_F(Hotkeys, DescriptionsAndKeyNames) {
  struct Case {
    int32_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, ""},
      {0xC0013, "Ctrl + R"},
      {0x40013, "Left Ctrl + R"},
      {0x80013, "Right Ctrl + R"},
      {0x3F0013, "Ctrl + Alt + Shift + R"},
      {0x220013, "Right Alt + Right Shift + R"},
      {0x110013, "Left Alt + Left Shift + R"},
      {0xCA, "Key 0xca"},
      {0x56, "Backslash"},
      {0xDD, "AppMenu"},
      {0x2A, "Left Shift"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(c.value), c.text) << std::hex << c.value;
  EXPECT_STREQ(KeyName(0x39), "Space");
  char small[8];
  DescribeHotkey(0xC0013, small, sizeof(small));
  EXPECT_STREQ(small, "Ctrl + ");  // cut to fit, terminated
}

TEST_F(Hotkeys, CaptureJoinsModifierThenKey) {
  // Left Ctrl pressed and held, then R, then both released: Ctrl + R.
  struct Tick {
    std::vector<uint8_t> down;
    int32_t captured;
    int32_t done;
  };
  const Tick ticks[] = {
      {{}, 0, 0},  // nothing yet: not done
      {{SCAN_LEFT_CTRL}, SCAN_LEFT_CTRL, 0},
      {{SCAN_LEFT_CTRL}, SCAN_LEFT_CTRL, 0},
      {{SCAN_LEFT_CTRL, kR}, 0xC0013, 0},
      {{kR}, 0xC0013, 0},
      {{}, 0xC0013, 1},
  };
  int32_t captured = 0;
  for (const Tick& t : ticks) {
    Frame(t.down);
    int32_t done = StepHotkeyCapture(&captured, KeyJustPressed, KeyHeldFrames);
    EXPECT_EQ(captured, t.captured);
    EXPECT_EQ(done, t.done);
  }
  // A modifier pressed after a key: the key is the modifier, the earlier key is dropped and
  // the modifier's own pair is not required.
  captured = 0x40013;  // Left Ctrl + R so far
  ClearKeyArrays();
  Frame({SCAN_RIGHT_CTRL});
  StepHotkeyCapture(&captured, KeyJustPressed, KeyHeldFrames);
  EXPECT_EQ(captured, int32_t(SCAN_RIGHT_CTRL));
}

// The Enter that opened the capture is still down when it starts: it is not captured, and
// only a new press after its release is.
TEST_F(Hotkeys, KeysHeldWhenTheCaptureStartsCountOnlyAfterTheirRelease) {
  constexpr uint8_t kEnter = 0x1C, kR = 0x13;
  ClearKeyArrays();
  Frame({kEnter});
  LatchHeldKeys();
  struct Tick {
    std::vector<uint8_t> down;
    int32_t captured;
    int32_t done;
  };
  const Tick ticks[] = {
      {{kEnter}, 0, 0},       // still held from the opening
      {{kEnter, kR}, kR, 0},  // another key is captured meanwhile
      {{kEnter}, kR, 0},      // nothing ends while the old key is down
      {{}, kR, 1},
  };
  int32_t captured = 0;
  for (const Tick& t : ticks) {
    Frame(t.down);
    int32_t done = StepHotkeyCapture(&captured, KeyJustPressed, KeyHeldFrames);
    EXPECT_EQ(captured, t.captured);
    EXPECT_EQ(done, t.done);
  }
  // Released, then pressed again: now Enter itself is captured.
  ClearKeyArrays();
  Frame({kEnter});
  LatchHeldKeys();
  captured = 0;
  Frame({});
  EXPECT_EQ(StepHotkeyCapture(&captured, KeyJustPressed, KeyHeldFrames), 0);
  EXPECT_EQ(captured, 0);
  Frame({kEnter});
  StepHotkeyCapture(&captured, KeyJustPressed, KeyHeldFrames);
  EXPECT_EQ(captured, int32_t(kEnter));
}

TEST_F(Hotkeys, FilterListsCategoriesAssignedAndConflicts) {
  SetDefaultHotkeys();
  ZELVD_CommandMapping[0] = 0xC0013;  // Power on Reset's keys
  auto listed = [](int32_t filter) {
    std::vector<int> ids;
    for (int id = 0; id < kCommandCount; id++)
      if (HotkeyPassesFilter(id, filter)) ids.push_back(id);
    return ids;
  };
  EXPECT_EQ(listed(kHotkeyFilterConflicts), (std::vector<int>{0, 1}));
  EXPECT_EQ(listed(kHotkeyFilterNone).size(), size_t(kCommandCount));
  EXPECT_EQ(listed(1 + CMD_CAT_FDS), (std::vector<int>{61, 62}));
  EXPECT_EQ(listed(kHotkeyFilterAssigned).size() + listed(kHotkeyFilterUnassigned).size(),
            size_t(kCommandCount));
  EXPECT_EQ(listed(kHotkeyFilterAssigned).size(), 47u);  // 46 defaults and Power
  EXPECT_STREQ(HotkeyFilterNames[kHotkeyFilterConflicts], "Conflicts");
  EXPECT_EQ(HotkeyPassesFilter(0, kHotkeyFilterCount), 0);
}

TEST_F(Hotkeys, DamagedConfigurationValuesBindNothing) {
  using namespace config_test;
  SetDefaultHotkeys();
  int32_t values[kCommandCount] = {};
  values[kPauseCommand] = 0x1C5;    // key code 453
  values[kReset] = 0x4C0013;        // a modifier bit the encoding does not have
  values[4] = int32_t(0x80000058);  // high bit
  values[5] = 0xC0000;              // modifiers without a key
  values[6] = 0x13;                 // a valid one alongside
  values[7] = 0x1C5;                // same damaged value twice: no conflict either
  std::string bytes(reinterpret_cast<const char*>(values), sizeof(values));
  const std::string path = Path("hotkeys_damaged.cfg");
  WriteFile(path, Record("ZELVD_CommandMapping", bytes));
  ReadMainConfig(path.c_str());
  ASSERT_EQ(ZELVD_CommandMapping[6], 0x13) << "the record was not read";
  // Every key down at once: nothing damaged activates, nothing reads past the arrays.
  uint8_t state[kKeyCodeCount];
  for (uint8_t& s : state) s = 0x80;
  UpdateKeyArrays(state, 0);
  for (int id : {kPauseCommand, kReset, 4, 5, 7}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(IsCommandKeyActive(id), 0);
    EXPECT_EQ(Describe(ZELVD_CommandMapping[id]), "");
    EXPECT_EQ(HotkeyPassesFilter(id, kHotkeyFilterConflicts), 0);
    EXPECT_EQ(HotkeyPassesFilter(id, kHotkeyFilterUnassigned), 1);
  }
  ClearKeyArrays();
  Frame({kR});
  EXPECT_EQ(IsCommandKeyActive(6), 1);
  // A short record keeps the defaults.
  SetDefaultHotkeys();
  WriteFile(path, Record("ZELVD_CommandMapping", std::string(8, '\xFF')));
  ReadMainConfig(path.c_str());
  EXPECT_EQ(ZELVD_CommandMapping[kPauseCommand], 0xC5);
}

}  // namespace
