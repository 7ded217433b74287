// The per-frame exchange against a scripted server: pads out every divisor-th frame, the
// server's pads in, simple commands executed on arrival only, unknown command bytes refused,
// the client's command and chat packets, and a connection that drops mid-frame.
#include <cstring>
#include <vector>

#include "core/input/input.h"
#include "core/machine/commands.h"
#include "core/states/save_state.h"
#include "netplay_fixture.h"

namespace {

using fake_peer::Bytes;
using netplay_test::NetplayTest;

std::vector<int> Events;  // GameCallback events: 1 reset, 2 power
// The callback that was installed before the test swapped in its own; CountingCallback passes each
// event on to it, so the game still gets the reset or power event that the test logs.
void (*LoaderCallback)(int) = nullptr;
void CountingCallback(int event) {
  Events.push_back(event);
  if (LoaderCallback) LoaderCallback(event);
}

class ExchangeTest : public NetplayTest {
 protected:
  // The base SetUp runs first so that the callback saved here is the one in place once the fixture
  // is ready. Clearing Events last drops whatever an earlier test logged.
  void SetUp() override {
    NetplayTest::SetUp();
    LoaderCallback = GameCallback;
    GameCallback = CountingCallback;
    Events.clear();
  }
  // The saved callback goes back before the base TearDown, so the fixture is taken down with the
  // callback it was set up with.
  void TearDown() override {
    GameCallback = LoaderCallback;
    NetplayTest::TearDown();
  }
};

TEST_F(ExchangeTest, DivisorThreeTalksOnEveryThirdFrameAndReusesThePads) {
  StopNetplay();
  StartNetplay(2, 3);
  // Three blocks cover the seven frames: frames 0, 3 and 6 each take one, and the frames between
  // must return the last one again.
  fake_peer::Block(0x11, 0x22, 0x33, 0x44, 0);
  fake_peer::Block(0x55, 0x66, 0x77, 0x88, 0);
  fake_peer::Block(0x99, 0xAA, 0xBB, 0xCC, 0);
  std::vector<Bytes> seen;
  for (int frame = 0; frame < 7; frame++) {
    // Bytes 2 and 3 belong to no local player here; 0xEE turning up in the sent bytes would show
    // that more than two pads went out.
    uint8_t pads[4] = {uint8_t(frame), uint8_t(0x80 | frame), 0xEE, 0xEE};
    size_t sentBefore = fake_peer::FromClient.size();
    NetplayExchange(pads);
    seen.push_back(Bytes(pads, pads + 4));
    // Two local players: two bytes, on frames 0, 3 and 6 only.
    size_t expected = frame % 3 == 0 ? 2 : 0;
    EXPECT_EQ(fake_peer::FromClient.size() - sentBefore, expected) << "frame " << frame;
  }
  EXPECT_EQ(fake_peer::FromClient, (Bytes{0, 0x80, 3, 0x83, 6, 0x86}));
  EXPECT_EQ(seen[0], (Bytes{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(seen[2], (Bytes{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(seen[3], (Bytes{0x55, 0x66, 0x77, 0x88}));
  EXPECT_EQ(seen[6], (Bytes{0x99, 0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(fake_peer::Closes, 0);
}

TEST_F(ExchangeTest, AllButtonsOnTheFirstPadGoOutAsTheLowNibble) {
  // 0xFF first would mark a command packet.
  fake_peer::Block(0, 0, 0, 0, 0);
  fake_peer::Block(0, 0, 0, 0, 0);
  uint8_t pads[4] = {0xFF, 0xFF, 0, 0};
  NetplayExchange(pads);
  // Only the first byte is limited: 0xFF becomes 0x0F there, while the second pad's 0xFF goes out
  // whole in both frames.
  uint8_t second[4] = {0x01, 0xFF, 0, 0};
  NetplayExchange(second);
  EXPECT_EQ(fake_peer::FromClient, (Bytes{0x0F, 0xFF, 0x01, 0xFF}));
}

// A single exchange keeps reading blocks until one carries command 0. The 9s and 8s that came with
// the reset and power commands must not reach the pads, and all three blocks must be used up.
TEST_F(ExchangeTest, CommandBlocksRunInOrderAndOnlyTheLastBlockGivesThePads) {
  fake_peer::Block(9, 9, 9, 9, SIMPLE_CMD_RESET);
  fake_peer::Block(8, 8, 8, 8, SIMPLE_CMD_POWER);
  fake_peer::Block(1, 2, 3, 4, 0);
  uint8_t pads[4] = {0, 0, 0, 0};
  NetplayExchange(pads);
  EXPECT_EQ(Events, (std::vector<int>{1, 2}));
  EXPECT_EQ(Bytes(pads, pads + 4), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(fake_peer::ReadAt, fake_peer::ToClient.size());
}

TEST_F(ExchangeTest, UnknownCommandBytesAreRefusedWithoutReadingAPayload) {
  // None of these names a command of this protocol; each is a bare 5-byte block.
  for (uint8_t command : {uint8_t(0x20), uint8_t(0x7F), uint8_t(0x83), uint8_t(0xA0), uint8_t(0xFF)})
    fake_peer::LengthBlock(0xFFFFFFFF, command);
  // If one of the refused commands had its 0xFFFFFFFF taken as a payload length, this block would
  // be swallowed as payload and the pads would not come back as 5, 6, 7, 8.
  fake_peer::Block(5, 6, 7, 8, 0);
  uint8_t pads[4] = {0, 0, 0, 0};
  NetplayExchange(pads);
  EXPECT_TRUE(Events.empty());
  EXPECT_TRUE(NetplayActive);
  EXPECT_EQ(Bytes(pads, pads + 4), (Bytes{5, 6, 7, 8}));
}

TEST_F(ExchangeTest, ADisconnectMidFrameStopsNetplayAndKeepsTheLocalPads) {
  struct Case {
    const char* what;
    Bytes script;
    bool sendFails;
  } cases[] = {
      {"send fails", {}, true},
      {"nothing comes", {}, false},
      {"half a block", {1, 2, 3}, false},
      {"a command block, then nothing", {0, 0, 0, 0, SIMPLE_CMD_RESET}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case ends with netplay stopped, so every case after the first has to start it again.
    if (!NetplayActive) StartNetplay(2, 1);
    fake_peer::Install();
    fake_peer::Raw(c.script);
    fake_peer::SendFails = c.sendFails;
    MessageFrames = 0;
    // Values found in none of the scripts, so that bytes from half a block or from a command block
    // would show if they were copied into the pads.
    uint8_t pads[4] = {0x12, 0x34, 0x56, 0x78};
    NetplayExchange(pads);
    EXPECT_FALSE(NetplayActive);
    EXPECT_EQ(fake_peer::Closes, 1);
    EXPECT_EQ(OnScreen(), "Network error/connection lost!");
    EXPECT_EQ(Bytes(pads, pads + 4), (Bytes{0x12, 0x34, 0x56, 0x78}));
    // The next frame runs without netplay and sends nothing.
    size_t sent = fake_peer::FromClient.size();
    rom_harness::RunFrames(1);
    EXPECT_EQ(fake_peer::FromClient.size(), sent);
  }
}

TEST_F(ExchangeTest, TheServersPadsReachTheGameThroughTheInputRead) {
  // The block goes through a whole emulated frame instead of a direct NetplayExchange call, which
  // checks that the input read makes the exchange and uses its result.
  fake_peer::Block(0x81, 0x42, 0x24, 0x18, 0);
  rom_harness::RunFrames(1);
  EXPECT_EQ(Bytes(JoypadBytes, JoypadBytes + 4), (Bytes{0x81, 0x42, 0x24, 0x18}));
  EXPECT_EQ(fake_peer::FromClient.size(), 2u);
}

TEST_F(ExchangeTest, MenuCommandsGoToTheServerAsCommandPackets) {
  for (int32_t players : {1, 2, 4}) {
    SCOPED_TRACE(players);
    StopNetplay();
    StartNetplay(players, 1);
    fake_peer::Install();
    RequestSimpleCommand(SIMPLE_CMD_INSERT_COIN);
    // A command packet is 0xFF in place of the first pad, a zero for each further local player, a
    // four-byte argument and the command byte. One player gives 6 bytes with the command at index
    // 5; four players give 9 with it at index 8.
    Bytes expected(size_t(players) + 5, 0);
    expected[0] = 0xFF;
    expected[size_t(players) + 4] = SIMPLE_CMD_INSERT_COIN;
    EXPECT_EQ(fake_peer::FromClient, expected);
  }
  CmdReset();
  EXPECT_TRUE(Events.empty());  // the reset waits for the server
}

TEST_F(ExchangeTest, CommandArgumentsAreLittleEndian) {
  EXPECT_EQ(SendNetplayCommand(0x42, 0x01020304), 1);
  // With two local players one zero follows the 0xFF, then the argument, lowest byte first, then
  // the command.
  EXPECT_EQ(fake_peer::FromClient, (Bytes{0xFF, 0, 0x04, 0x03, 0x02, 0x01, 0x42}));
}

TEST_F(ExchangeTest, ChatGoesOutAsACommandWithItsLengthAndNoNul) {
  EXPECT_EQ(SendNetplayChat("hello"), 1);
  // The argument holds the text length, 5, and the text follows the command byte: 7 + 5 = 12
  // bytes.
  Bytes expected = {0xFF, 0, 5, 0, 0, 0, NETPLAY_CMD_CHAT, 'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(fake_peer::FromClient, expected);
}

TEST_F(ExchangeTest, AFailedCommandSendClosesTheConnection) {
  fake_peer::SendFails = true;
  EXPECT_EQ(SendNetplayCommand(SIMPLE_CMD_RESET, 0), 0);
  EXPECT_FALSE(NetplayActive);
  EXPECT_EQ(fake_peer::Closes, 1);
  EXPECT_EQ(OnScreen(), "Network error/connection lost!");
}

// Player counts are held to 1 through 4 and the divisor to at least 1: 9 becomes 4, 0 players
// become 1, divisor 0 becomes 1, and a divisor of 2 stays as given.
TEST_F(ExchangeTest, StartKeepsPlayerCountAndDivisorInRange) {
  StopNetplay();
  StartNetplay(9, 0);
  EXPECT_EQ(NetplayLocalPlayers, 4);
  EXPECT_EQ(NetplayDivisor, 1);
  StopNetplay();
  StartNetplay(0, 2);
  EXPECT_EQ(NetplayLocalPlayers, 1);
  EXPECT_EQ(NetplayDivisor, 2);
}

}  // namespace
