// Simple commands on a loaded game: reset and power reach the game's callback, coin and DIP
// switches reach the VS hardware, netplay keeps them from acting locally, and numbers from a
// movie file or the network that name no command change nothing.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/cartridge/file_paths.h"
#include "core/loaders/vs_system.h"
#include "core/machine/commands.h"
#include "core/machine/machine.h"
#include "core/netplay/netplay.h"
#include "core/states/save_state.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

constexpr uint64_t kPinball = 0xc5f49d3de7f2e9b8ull;  // a VS game with DIP switch 0 preset

std::vector<int> Events;  // GameCallback events seen: 1 reset, 2 power
void (*LoaderCallback)(int) = nullptr;
void CountingCallback(int event) {
  Events.push_back(event);
  if (LoaderCallback) LoaderCallback(event);
}

class SimpleCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // States go into the test's own directory.
    SetBaseDir(driver_double::BaseDir().c_str());
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("smoke.nes")), nullptr);
    LoaderCallback = GameCallback;
    GameCallback = CountingCallback;
    Events.clear();
    NetplayActive = 0;
  }
  void TearDown() override {
    NetplayActive = 0;
    GameCallback = LoaderCallback;
    CloseGame();
  }
  void MakeVs() {
    int mapper = 0;
    uint8_t mirroring = 0;
    VsIdentifyGame(uint32_t(kPinball), uint32_t(kPinball >> 32), &mapper, &mirroring);
    PowerUpConsole();
    Events.clear();
  }
  // Presses and lets go of one command's key.
  static void PressRow(int id) {
    down_ = id;
    PollHotkeyCommands(Keys);
    down_ = -1;
    PollHotkeyCommands(Keys);
  }
  static int Keys(int id) { return id == down_ ? 1 : 0; }
  static int down_;
};
int SimpleCommandTest::down_ = -1;

TEST_F(SimpleCommandTest, ResetAndPowerFromRequestsWrappersAndRows) {
  RequestSimpleCommand(SIMPLE_CMD_RESET);
  RequestSimpleCommand(SIMPLE_CMD_POWER);
  CmdReset();
  CmdPower();
  PressRow(1);
  PressRow(0);
  ExecuteSimpleCommand(1);
  ExecuteSimpleCommand(2);
  EXPECT_EQ(Events, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));
}

TEST_F(SimpleCommandTest, NetplayLeavesTheCommandToTheServer) {
  NetplayActive = 1;
  CmdReset();
  CmdPower();
  PressRow(1);
  EXPECT_TRUE(Events.empty());
  // What the server sends back is executed.
  ExecuteSimpleCommand(SIMPLE_CMD_RESET);
  EXPECT_EQ(Events, std::vector<int>{1});
}

TEST_F(SimpleCommandTest, CoinAndDipSwitchesOnAVsGame) {
  MakeVs();
  ASSERT_EQ(VsDipSwitches, 0x01);
  CmdInsertCoin();
  EXPECT_EQ(VsCoinCounter, 6);
  RequestSimpleCommand(SIMPLE_CMD_DIPSWITCH + 0);  // switch 0 off
  ExecuteSimpleCommand(SIMPLE_CMD_DIPSWITCH + 7);  // switch 7 on
  ToggleDipSwitch(3);
  EXPECT_EQ(VsDipSwitches, 0x88);
  // "Toggle Dipswitch 2" is command 10; "Toggle Dipswitch 8" and "9" are 16 and 17, which
  // act on nothing.
  PressRow(66);
  EXPECT_EQ(VsDipSwitches, 0x8C);
  PressRow(72);
  PressRow(73);
  EXPECT_EQ(VsDipSwitches, 0x8C);
  // Setting a switch to the value it has asks for nothing.
  VsSetDipSwitch(2, 1);
  EXPECT_EQ(VsDipSwitches, 0x8C);
  VsSetDipSwitch(2, 0);
  EXPECT_EQ(VsDipSwitches, 0x88);
  // The coin row.
  VsCoinCounter = 0;
  PressRow(63);
  EXPECT_EQ(VsCoinCounter, 6);
  EXPECT_TRUE(Events.empty());
}

TEST_F(SimpleCommandTest, DipSwitchRowsDoNothingOnACartridge) {
  VsDipSwitches = 0;
  for (int id = 64; id <= 73; id++) PressRow(id);
  EXPECT_EQ(VsDipSwitches, 0);
}

// Numbers as a movie file or the network may carry them.
TEST_F(SimpleCommandTest, NumbersThatNameNoCommandChangeNothing) {
  MakeVs();
  uint8_t dips = VsDipSwitches;
  VsCoinCounter = 0;
  std::vector<int> hostile = {INT_MIN, -9, -1, 0,    3,    4,    5,    6,   16,  17,      23,     25,
                              27,      31, 32, 0x80, 0x81, 0x82, 0x90, 255, 256, 0x10001, INT_MAX};
  for (int command : hostile) {
    ExecuteSimpleCommand(command);
    RequestSimpleCommand(command);
  }
  // Out-of-range DIP switch numbers through the wrappers.
  for (int n : {-1, 8, 9, 1000, INT_MIN}) {
    ToggleDipSwitch(n);
    VsSetDipSwitch(n, 1);
  }
  EXPECT_EQ(VsDipSwitches, dips);
  EXPECT_EQ(VsCoinCounter, 0);
  EXPECT_TRUE(Events.empty());
}

TEST_F(SimpleCommandTest, SaveToSlotKeepsTheSelectedSlot) {
  ScanStateSlots();
  SelectStateSlot(5, 0);
  ASSERT_EQ(SlotUsed[3], 0);
  PressRow(29);  // "Save State to Slot 3"
  EXPECT_EQ(SlotUsed[3], 1);
  EXPECT_EQ(SelectedSlot, 5);
  EXPECT_EQ(SlotDisplayTimer, 0);
  // The slot rows move the selection and show the indicator.
  PressRow(12 + 7);
  EXPECT_EQ(SelectedSlot, 7);
  EXPECT_EQ(SlotDisplayTimer, kSlotDisplayFrames);
  PressRow(22);
  PressRow(22);
  PressRow(22);
  EXPECT_EQ(SelectedSlot, 0);
  PressRow(23);
  EXPECT_EQ(SelectedSlot, 9);
  // "Load State from Slot 3" comes back to slot 9 too.
  PressRow(41);
  EXPECT_EQ(SelectedSlot, 9);
  EXPECT_EQ(SlotUsed[3], 1);
}

}  // namespace
