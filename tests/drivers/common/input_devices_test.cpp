// Device choice and buffers handed to the core, the per-frame fill of the expansion
// buffers, bindings as the configuration file may leave them, and their descriptions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/input/input.h"
#include "core/machine/machine.h"
#include "drivers/common/input/input_logic.h"

namespace {

// Drives the input layer through its global state. ApplyInputDevices turns a game's preferences
// and the user's choice into device types and buffer pointers, and UpdateInputBuffers then fills
// those buffers from the key arrays or the mouse hook. Key states therefore have to be stepped
// before a frame is filled. Function hooks stand in for mouse, joystick and key names, so no
// hardware is read. All of this outlives a test, so the fixture resets it on both sides.
class InputDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    SetDefaultBindings();
    ClearKeyArrays();
    KeyboardCaptureOn = 0;
  }
  // The preferences of the last game go away with ApplyInputDevices(nullptr). The active devices
  // are then put back by hand, and BindInputBuffers runs last so that the pointers match them.
  void TearDown() override {
    ResetSettings();
    ClearKeyArrays();
    KeyboardCaptureOn = 0;
    JoystickEntryTest = nullptr;
    KeyNameLookup = nullptr;
    ApplyInputDevices(nullptr);
    ActivePortDevice[0] = ActivePortDevice[1] = PORT_GAMEPAD;
    ActiveExpansionDevice = EXP_NONE;
    BindInputBuffers();
  }
  // The state starts out zeroed, so a key that is not listed counts as released, even if the
  // previous call held it. 0x80 is the bit that marks a key as down.
  static void Keys(std::initializer_list<uint8_t> keys) {
    uint8_t state[kKeyCodeCount] = {};
    for (uint8_t k : keys) state[k] = 0x80;
    UpdateKeyArrays(state, 0);
  }
  // A device of -1 means the game has no preference, which leaves the user's choice in force.
  static GameDescription Game(int32_t port0, int32_t port1, int32_t expansion) {
    GameDescription g{};
    g.portDevice[0] = port0;
    g.portDevice[1] = port1;
    g.expansionDevice = expansion;
    g.videoSystem = VIDEO_DEFAULT;
    return g;
  }
};

TEST_F(InputDevices, GamePreferenceHoldsForThatGameOnly) {
  GameDescription gun = Game(-1, PORT_ZAPPER, -1);
  gun.specialHardware = 3;
  gun.type = GAME_VSUNI;
  ApplyInputDevices(&gun);
  EXPECT_EQ(PortDeviceType[0], PORT_GAMEPAD);
  EXPECT_EQ(PortData[0], &GamepadWord);
  EXPECT_EQ(PortDeviceType[1], PORT_ZAPPER);
  EXPECT_EQ(PortData[1], PointerRecord);
  EXPECT_EQ(GameSpecialHardware, 3);
  EXPECT_EQ(GameType, GAME_VSUNI);
  // The zapper came from the previous game, not from the user. A game without preferences must
  // bring the gamepad back on the second port, both as type and as buffer.
  GameDescription plain = Game(-1, -1, -1);
  ApplyInputDevices(&plain);
  EXPECT_EQ(PortDeviceType[1], PORT_GAMEPAD);
  EXPECT_EQ(PortData[1], &GamepadWord);
  ApplyInputDevices(nullptr);
  EXPECT_EQ(GameSpecialHardware, 0);
}

TEST_F(InputDevices, EachDeviceGetsItsBuffer) {
  const struct {
    int32_t expansion;
    void* buffer;
  } cases[] = {{EXP_NONE, nullptr},
               {EXP_ARKANOID, PointerRecord},
               {EXP_SHADOW, PointerRecord},
               {EXP_4PLAYER, nullptr},
               {EXP_FKB, FamilyKeyboardKeys},
               {EXP_SUBORKB, SuborKeyboardKeys},
               {EXP_HYPERSHOT, &HyperShotByte},
               {EXP_MAHJONG, &MahjongWord},
               {EXP_QUIZKING, &QuizKingByte},
               {EXP_FTRAINERA, &FamilyTrainerWord},
               {EXP_FTRAINERB, &FamilyTrainerWord},
               {EXP_OEKAKIDS, PointerRecord},
               {EXP_BARCODEWORLD, BarcodeBuffer},
               {EXP_TOPRIDER, &TopRiderByte}};
  // The two port devices are the same in every pass, so checking them once after the loop is
  // enough.
  for (const auto& c : cases) {
    GameDescription g = Game(PORT_POWERPADB, PORT_ARKANOID, c.expansion);
    ApplyInputDevices(&g);
    EXPECT_EQ(ExpansionDeviceType, c.expansion);
    EXPECT_EQ(ExpansionData, c.buffer) << c.expansion;
  }
  EXPECT_EQ(PortData[0], &PowerPadWords[0]);
  EXPECT_EQ(PortData[1], PointerRecord);
  // The option alone changes nothing that is checked here; BindInputBuffers carries it over into
  // FourScoreDisabled.
  EmuOptions |= EOPT_NO_FOUR_SCORE;
  BindInputBuffers();
  EXPECT_EQ(FourScoreDisabled, 1);
}

TEST_F(InputDevices, FrameFillsTheChosenBuffers) {
  GameDescription g = Game(PORT_POWERPADA, -1, EXP_FKB);
  ApplyInputDevices(&g);
  Keys({24, 53, 59});  // O and Slash: power pad buttons 1 and 12; F1: keyboard key 1
  UpdateInputBuffers();
  // Button n sets bit n - 1: button 1 gives 0x001 and button 12 gives 0x800, together 0x801.
  EXPECT_EQ(PowerPadWords[0], 0x801u);
  EXPECT_EQ(FamilyKeyboardKeys[0], 0);  // capture off: the game sees no keys
  // The keys are not stepped again. The same key state now reaches the game, so the capture flag
  // is applied when the buffers are filled, not when the keys are read.
  KeyboardCaptureOn = 1;
  UpdateInputBuffers();
  EXPECT_EQ(FamilyKeyboardKeys[0], 1);
  g = Game(-1, -1, EXP_MAHJONG);
  ApplyInputDevices(&g);
  Keys({16, 50});  // Q and M: buttons 1 and 21
  UpdateInputBuffers();
  // The same numbering in a wider word: button 1 is bit 0 and button 21 is bit 20, which is
  // 0x100000.
  EXPECT_EQ(MahjongWord, 0x100001u);
}

int MouseReads;
void FakeMouse(int32_t pointer[3]) {
  MouseReads++;
  pointer[0] = 100;
  pointer[1] = 120;
  pointer[2] = 1;
}

// The call count is what matters: with no pointer device chosen, a frame must leave the hook
// alone.
TEST_F(InputDevices, MouseIsReadOnlyForPointerDevices) {
  MouseReader = FakeMouse;
  MouseReads = 0;
  ApplyInputDevices(nullptr);  // two gamepads, nothing on the expansion port
  BindInputBuffers();
  UpdateInputBuffers();
  EXPECT_EQ(MouseReads, 0);
  GameDescription g = Game(-1, PORT_ZAPPER, -1);
  ApplyInputDevices(&g);
  UpdateInputBuffers();
  EXPECT_EQ(MouseReads, 1);
  EXPECT_EQ(PointerRecord[0], 100);
  // Both ports are back to gamepads, so a pointer device on the expansion port alone has to be
  // enough for a read.
  g = Game(-1, -1, EXP_OEKAKIDS);
  ApplyInputDevices(&g);
  UpdateInputBuffers();
  EXPECT_EQ(MouseReads, 2);
  // TearDown does not reset this hook, so the test clears it itself.
  MouseReader = nullptr;
}

int32_t FakeJoystick(uint8_t device, uint16_t code) { return device == 2 && code == 7; }

TEST_F(InputDevices, BindingEntriesFromTheFileAreCheckedBeforeUse) {
  JoystickEntryTest = FakeJoystick;
  InputBinding b{};
  b.count = 2;
  // Device and code of this entry match the fake joystick, so its type is the only thing that
  // keeps it from counting as active.
  b.type[0] = 9;  // unknown type
  b.code[0] = 7;
  b.device[0] = 2;
  b.type[1] = 1;
  b.code[1] = 6;
  b.device[1] = 2;
  EXPECT_EQ(IsBindingActive(&b), 0);
  b.code[1] = 7;
  EXPECT_EQ(IsBindingActive(&b), 1);
  InputBinding k{};
  // The count has to be limited to the size of the arrays, and each code checked before it indexes
  // the key table.
  k.count = 40;                                 // only four entries exist
  for (int i = 0; i < 4; i++) k.code[i] = 300;  // beyond the key table
  Keys({44});
  EXPECT_EQ(IsBindingActive(&k), 0);
  // The last real slot still counts: an oversized count is cut down to four and does not make the
  // whole binding invalid.
  k.code[3] = 44;
  EXPECT_EQ(IsBindingActive(&k), 1);
}

// Knows code 30 only, so any other name in the table below has to come from DescribeBinding
// itself.
int32_t FakeKeyName(uint32_t code, char* out, uint32_t size) {
  if (code != 30) return 0;
  std::snprintf(out, size, "A");
  return 1;
}

TEST_F(InputDevices, DescribeBindingTable) {
  KeyNameLookup = FakeKeyName;
  struct Entry {
    uint8_t type, device;
    uint16_t code;
  };
  // The arrows are named without the lookup, and a key nobody names falls back to three digits. In
  // an axis code 0x4000 marks the negative direction, so 0xC000 is x-. In 0x2032 the 3 is the hat
  // and the 2 its direction. An entry of unknown type is left out along with its separator.
  const struct {
    std::initializer_list<Entry> entries;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{{0, 0, 30}}, "KB: A"},
      {{{0, 0, 200}, {0, 0, 203}, {0, 0, 205}, {0, 0, 208}},
       "KB: Up Arrow, KB: Left Arrow, KB: Right Arrow, KB: Down Arrow"},
      {{{0, 0, 7}}, "KB: 007"},
      {{{1, 3, 0x8001}, {1, 0, 0xC000}}, "JS 3 axis y+, JS 0 axis x-"},
      {{{1, 1, 0x2032}, {1, 255, 12}}, "JS 1 hat 3:2, JS 255 button 12"},
      {{{7, 0, 30}, {0, 0, 30}}, "KB: A"},
  };
  for (const auto& c : cases) {
    InputBinding b{};
    for (const Entry& e : c.entries) {
      b.type[b.count] = e.type;
      b.device[b.count] = e.device;
      b.code[b.count] = e.code;
      b.count++;
    }
    char* text = DescribeBinding(&b);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.text);
    // The text is allocated with the malloc family and belongs to the caller, even when it is
    // empty.
    std::free(text);
  }
}

TEST_F(InputDevices, DefaultBindingsOfTheSets) {
  EXPECT_EQ(GamePadBindings[0][7].code[0], 205);
  // Pad 1 has defaults for its eight plain buttons only; index 8, a turbo button, stays unbound.
  EXPECT_EQ(GamePadBindings[0][8].count, 0u);
  EXPECT_EQ(GamePadBindings[1][0].count, 0u);
  EXPECT_EQ(PowerPadBindings[1][11].code[0], 53);
  EXPECT_EQ(FamilyTrainerBindings[6].code[0], 39);
  EXPECT_EQ(MahjongBindings[20].code[0], 50);
  EXPECT_EQ(QuizKingBindings[5].code[0], 21);
  EXPECT_EQ(FamilyKeyboardBindings[71].code[0], 208);
  EXPECT_EQ(FamilyKeyboardBindings[49].code[0], 82);  // Numpad 0
  EXPECT_EQ(SuborKeyboardBindings[31].code[0], 197);  // Pause
  EXPECT_EQ(SuborKeyboardBindings[50].code[0], 202);
  EXPECT_EQ(SuborKeyboardBindings[94].code[0], 83);
  EXPECT_EQ(SuborKeyboardBindings[95].count, 0u);
  for (const InputBinding& b : TopRiderBindings) EXPECT_EQ(b.count, 0u);
}

// 255 is the answer for a GUID that matches no joystick.
uint8_t FindSecond(const uint8_t guid[16]) { return guid[0] == 0xAB ? 1 : 255; }

TEST_F(InputDevices, JoystickNumbersComeFromGuids) {
  // A reference into the global table, because ResolveJoystickNumbers takes no binding and works
  // on the tables directly.
  InputBinding& b = QuizKingBindings[2];
  b = InputBinding{};
  b.count = 2;
  b.type[0] = 1;
  b.device[0] = 9;
  b.guid[0][0] = 0xAB;
  b.type[1] = 1;
  // Zero would be a valid joystick number. As the finder does not know this entry's GUID, the
  // stored number must be replaced by 255 and not kept.
  b.device[1] = 0;
  ResolveJoystickNumbers(FindSecond);
  EXPECT_EQ(b.device[0], 1);
  EXPECT_EQ(b.device[1], 255);
}

TEST_F(InputDevices, CommandLineNamesSetTheUsersChoice) {
  SetPort2DeviceByName("zapper");
  SetExpansionDeviceByName("oekakids");
  // An unknown name leaves the earlier choice alone, here the gamepad set by the reset in SetUp.
  SetPort1DeviceByName("bogus");
  EXPECT_EQ(UserInputDevices[0], PORT_GAMEPAD);
  EXPECT_EQ(UserInputDevices[1], PORT_ZAPPER);
  EXPECT_EQ(UserInputDevices[2], EXP_OEKAKIDS);
  SetExpansionDeviceByName("barcode");  // not among the names
  EXPECT_EQ(UserInputDevices[2], EXP_OEKAKIDS);
}

}  // namespace
