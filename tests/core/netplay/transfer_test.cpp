// File and chat transfers against a scripted server: states load through the state reader
// (a refused one leaves the machine as it was), cheat files replace the session's cheats,
// the server's request is answered with the cheat file and the state, and hostile or cut
// lengths close the connection before they size anything.
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/cheats/cheats.h"
#include "core/states/save_state.h"
#include "netplay_fixture.h"

namespace {

using fake_peer::Bytes;
using netplay_test::CheatPath;
using netplay_test::FileExists;
using netplay_test::NetplayTest;
using netplay_test::NetTempPath;

// Drives NetplayExchange through scripted transfers and checks what reached the machine, the
// screen and the peer. A test queues blocks and payloads first, ending an exchange with a block
// whose command is 0, then calls NetplayExchange once to consume them and fill the pads. The
// helpers here make a real state to send, wrap contents as a transfer and turn the active cheats
// into comparable lines. Many tests also check that the temporary file is gone, which is why this
// helper saves under a different name.
Bytes MachineState() {
  std::string path = NetTempPath() + ".test";
  FILE* f = std::fopen(path.c_str(), "w+b");
  EXPECT_NE(f, nullptr);
  EXPECT_EQ(SaveStateFile(f), 1);
  std::fclose(f);
  Bytes bytes = test_roms::ReadFile(path);
  std::remove(path.c_str());
  return bytes;
}

// Frames without the server: the scripted peer only answers the exchanges a test queues.
void RunOffline(int frames) {
  // Only the flag is cleared, without StopNetplay, so the session continues with its link and
  // cheats once the frames are done.
  NetplayActive = 0;
  rom_harness::RunFrames(frames);
  NetplayActive = 1;
}

// The block's length counts the packed payload, including its four-byte size field, not the
// unpacked contents.
void SendFile(uint8_t command, const Bytes& contents) {
  Bytes payload = fake_peer::Pack(contents);
  fake_peer::LengthBlock(uint32_t(payload.size()), command);
  fake_peer::Raw(payload);
}

std::vector<std::string> CheatLines() {
  std::vector<std::string> lines;
  ListCheats(
      [](char* name, uint32_t address, uint8_t value, int32_t, int32_t, int32_t, void* user) {
        char line[300];
        // This has the shape of a cheat file line: address 0x0300, value 5 and name "Own cheat"
        // give "0300:05:Own cheat", so tests can compare with the text they wrote.
        std::snprintf(line, sizeof line, "%04X:%02X:%s", address, value, name);
        static_cast<std::vector<std::string>*>(user)->push_back(line);
        return 1;
      },
      &lines);
  return lines;
}

void WriteText(const std::string& path, const std::string& text) {
  // The folder may not exist yet. Errors go to ec instead of throwing, and a real failure shows
  // when the file is opened.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

using TransferTest = NetplayTest;

TEST_F(TransferTest, ARemoteStateLoadsAndTheTemporaryFileGoes) {
  RunOffline(20);
  Bytes state = MachineState();
  uint64_t ram = rom_harness::RamHash();
  RunOffline(30);
  // The machine must have moved on from the saved state, or the equal hash after the exchange
  // would prove nothing.
  ASSERT_NE(rom_harness::RamHash(), ram);

  SendFile(NETPLAY_CMD_STATE, state);
  fake_peer::Block(0, 0, 0, 0, 0);
  uint8_t pads[4] = {};
  NetplayExchange(pads);
  EXPECT_EQ(rom_harness::RamHash(), ram);
  EXPECT_EQ(OnScreen(), "Remote state loaded.");
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
  EXPECT_FALSE(FileExists(NetTempPath()));
  EXPECT_TRUE(NetplayActive);
}

// Payloads the connection survives (the bytes were all read) but that are no state.
TEST_F(TransferTest, ABadStateIsRefusedAndTheMachineStaysAsItWas) {
  RunOffline(20);
  Bytes state = MachineState();
  Bytes cut(state.begin(), state.begin() + long(state.size() / 2));
  Bytes corrupt = fake_peer::Pack(state);
  // Starting at 8 leaves the four size bytes and the two-byte zlib header intact, so the damage
  // lies in the compressed data and not in a field checked earlier.
  for (size_t i = 8; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;
  Bytes understated = fake_peer::Pack(state);
  StoreLe32(understated.data(), 100);  // more data than the size it declares
  struct Case {
    const char* what;
    Bytes payload;
  } cases[] = {
      {"not a state", fake_peer::Pack(Bytes(3000, 0x42))},
      {"half a state", fake_peer::Pack(cut)},
      {"corrupt zlib data", corrupt},
      {"size understated", understated},
      {"empty", fake_peer::Pack({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOffline(3);
    uint64_t ram = rom_harness::RamHash();
    // Clears the previous case's script. The fixture's session stays up through all the cases,
    // since none of them may end it.
    fake_peer::Install();
    driver_double::Reset();
    fake_peer::LengthBlock(uint32_t(c.payload.size()), NETPLAY_CMD_STATE);
    fake_peer::Raw(c.payload);
    // The announced length matches the bytes sent, so this block is still in step after the
    // refusal, and its pads must arrive.
    fake_peer::Block(1, 2, 3, 4, 0);
    uint8_t pads[4] = {};
    NetplayExchange(pads);
    EXPECT_EQ(rom_harness::RamHash(), ram);
    ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
    EXPECT_EQ(driver_double::ErrorBoxes[0], "File error.  (K)ill, (M)aim, (D)estroy?");
    EXPECT_TRUE(NetplayActive);
    EXPECT_EQ(Bytes(pads, pads + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_FALSE(FileExists(NetTempPath()));
  }
}

// Lengths no server of this protocol sends, and transfers cut short: the stream is out of
// step, so the connection goes before anything is allocated from the length.
TEST_F(TransferTest, HostileAndTruncatedLengthsCloseTheConnection) {
  Bytes bigFile = fake_peer::Pack(Bytes(10, 0));
  // The transfer length stays small and valid; only the unpacked size declared inside the payload
  // is one past the cap.
  StoreLe32(bigFile.data(), kNetplayMaxFileBytes + 1);
  Bytes shortChat = {'h', 'i'};
  struct Case {
    const char* what;
    uint8_t command;
    uint32_t length;
    Bytes payload;
  } cases[] = {
      {"state longer than the cap", NETPLAY_CMD_STATE, kNetplayMaxFileBytes + 1, {}},
      {"state length 0xFFFFFFFF", NETPLAY_CMD_STATE, 0xFFFFFFFF, {}},
      {"state too short for its size field", NETPLAY_CMD_STATE, 3, {1, 2, 3}},
      {"state unpacking past the cap", NETPLAY_CMD_STATE, uint32_t(bigFile.size()), bigFile},
      {"state cut short", NETPLAY_CMD_STATE, 1000, Bytes(10, 0)},
      {"cheats longer than the cap", NETPLAY_CMD_CHEATS, kNetplayMaxFileBytes + 1, {}},
      {"cheats cut short", NETPLAY_CMD_CHEATS, 64, {0, 0, 0, 0}},
      {"chat longer than the cap", NETPLAY_CMD_CHAT, kNetplayMaxChatBytes + 1, {}},
      {"chat length 0xFFFFFFFF", NETPLAY_CMD_CHAT, 0xFFFFFFFF, {}},
      {"chat cut short", NETPLAY_CMD_CHAT, 10, shortChat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case ends the session, so the next needs a new one. Install then zeroes Closes, which
    // lets every case expect exactly one close.
    if (!NetplayActive) StartNetplay(2, 1);
    fake_peer::Install();
    driver_double::Reset();
    MessageFrames = 0;
    fake_peer::LengthBlock(c.length, c.command);
    fake_peer::Raw(c.payload);
    fake_peer::Block(1, 2, 3, 4, 0);  // never reached
    // The nines differ from the scripted 1 to 4, so they show that a failed exchange leaves the
    // caller's pads alone.
    uint8_t pads[4] = {9, 9, 9, 9};
    NetplayExchange(pads);
    EXPECT_FALSE(NetplayActive);
    EXPECT_EQ(fake_peer::Closes, 1);
    EXPECT_EQ(OnScreen(), "Network error/connection lost!");
    EXPECT_TRUE(fake_peer::Texts.empty());
    EXPECT_EQ(Bytes(pads, pads + 4), (Bytes{9, 9, 9, 9}));
    EXPECT_FALSE(FileExists(NetTempPath()));
  }
}

TEST_F(TransferTest, ChatUpToTheCapIsShownWholeAndNulTerminated) {
  std::string longest(kNetplayMaxChatBytes, 'x');
  // A first character unlike the rest makes a text that is shifted or has lost its start compare
  // unequal.
  longest[0] = 'A';
  fake_peer::LengthBlock(uint32_t(longest.size()), NETPLAY_CMD_CHAT);
  fake_peer::Raw(Bytes(longest.begin(), longest.end()));
  // A length of zero has no payload but still counts as a chat text. It and the short one follow
  // the longest, so leftovers from that would show.
  fake_peer::LengthBlock(0, NETPLAY_CMD_CHAT);
  fake_peer::LengthBlock(3, NETPLAY_CMD_CHAT);
  fake_peer::Raw({'y', 'o', '!'});
  fake_peer::Block(0, 0, 0, 0, 0);
  uint8_t pads[4] = {};
  NetplayExchange(pads);
  ASSERT_EQ(fake_peer::Texts.size(), 3u);
  EXPECT_EQ(fake_peer::Texts[0], longest);
  EXPECT_EQ(fake_peer::Texts[1], "");
  EXPECT_EQ(fake_peer::Texts[2], "yo!");
  EXPECT_TRUE(NetplayActive);
}

TEST_F(TransferTest, ReceivedCheatsLastForTheSessionOnly) {
  const std::string own = "0300:05:Own cheat\n";
  WriteText(CheatPath(), own);
  // SetUp started the session before this file existed; a restart makes netplay read it.
  StopNetplay();
  StartNetplay(2, 1);
  ASSERT_EQ(CheatLines(), (std::vector<std::string>{"0300:05:Own cheat"}));

  std::string remote = "0400:07:Remote one\n0401:08:Remote two\n";
  SendFile(NETPLAY_CMD_CHEATS, Bytes(remote.begin(), remote.end()));
  fake_peer::Block(0, 0, 0, 0, 0);
  uint8_t pads[4] = {};
  NetplayExchange(pads);
  EXPECT_EQ(CheatLines(), (std::vector<std::string>{"0400:07:Remote one", "0401:08:Remote two"}));
  EXPECT_FALSE(FileExists(NetTempPath()));
  // The player's own file is untouched, and comes back when netplay stops.
  EXPECT_EQ(test_roms::ReadFile(CheatPath()), Bytes(own.begin(), own.end()));
  StopNetplay();
  EXPECT_EQ(CheatLines(), (std::vector<std::string>{"0300:05:Own cheat"}));
}

TEST_F(TransferTest, TheServersRequestIsAnsweredWithCheatsThenState) {
  std::string cheats = "0300:05:Own cheat\n";
  WriteText(CheatPath(), cheats);
  fake_peer::Block(0, 0, 0, 0, NETPLAY_CMD_REQUEST);
  fake_peer::Block(0, 0, 0, 0, 0);
  uint8_t pads[4] = {0x01, 0x02, 0, 0};
  NetplayExchange(pads);

  const Bytes& out = fake_peer::FromClient;
  // At least two pad bytes and one seven-byte file header must be there before anything is
  // indexed.
  ASSERT_GE(out.size(), 2u + 7u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 2), (Bytes{0x01, 0x02}));
  size_t at = 2;
  // Reads one file at the cursor: 0xFF, a zero, the payload length as four little-endian bytes,
  // the command, then the payload. With the pads at 0 and 1, the first header fills 2 to 8 and its
  // payload starts at 9. A mismatch gives empty bytes, which both callers' checks reject.
  auto nextFile = [&](uint8_t command) {
    Bytes none;
    if (out.size() < at + 7 || out[at] != 0xFF || out[at + 1] != 0 || out[at + 6] != command) return none;
    uint32_t length = LoadLe32(&out[at + 2]);
    at += 7;
    if (out.size() < at + length) return none;
    Bytes contents = fake_peer::Unpack(&out[at], length);
    at += length;
    return contents;
  };
  EXPECT_EQ(nextFile(NETPLAY_CMD_CHEATS), Bytes(cheats.begin(), cheats.end()));
  Bytes state = nextFile(NETPLAY_CMD_STATE);
  ASSERT_GE(state.size(), 16u);
  EXPECT_EQ(std::memcmp(state.data(), "ZLS", 3), 0);
  // The cursor has passed both files, so equality means nothing was sent after the state.
  EXPECT_EQ(at, out.size());
  EXPECT_FALSE(FileExists(NetTempPath()));
}

// A state that cannot be saved is reported and the blocks after the request are still read to
// the exchange's end, so the next frame reads its own exchange and not this one's rest.
TEST_F(TransferTest, AFailedSaveForTheRequestStillReadsTheExchangeToItsEnd) {
  std::error_code ec;
  std::filesystem::create_directories(NetTempPath(), ec);  // the temporary file cannot be written
  fake_peer::Block(0, 0, 0, 0, NETPLAY_CMD_REQUEST);
  fake_peer::Block(0, 0, 0, 0, 0x40);  // a command byte the machine refuses
  // Command 0 ends the first exchange here; the next block belongs to the second one.
  fake_peer::Block(0x11, 0x22, 0x33, 0x44, 0);
  fake_peer::Block(0x55, 0x66, 0x77, 0x08, 0);
  uint8_t pads[4] = {};
  NetplayExchange(pads);
  // Removed before the assertions, because a failing ASSERT returns at once and would leave the
  // directory in the way of later tests.
  std::filesystem::remove_all(NetTempPath(), ec);
  EXPECT_TRUE(NetplayActive);
  EXPECT_EQ(Bytes(pads, pads + 4), (Bytes{0x11, 0x22, 0x33, 0x44}));
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(driver_double::ErrorBoxes[0], "File error.  (K)ill, (M)aim, (D)estroy?  Now!");
  EXPECT_EQ(fake_peer::FromClient.size(), 2u);  // the pads only: no state went out
  NetplayExchange(pads);
  EXPECT_EQ(Bytes(pads, pads + 4), (Bytes{0x55, 0x66, 0x77, 0x08}));
  // The two exchanges together used the script up, with no block left over.
  EXPECT_EQ(fake_peer::ReadAt, fake_peer::ToClient.size());
}

TEST_F(TransferTest, WithoutACheatFileTheRequestSendsTheStateAlone) {
  fake_peer::Block(0, 0, 0, 0, NETPLAY_CMD_REQUEST);
  fake_peer::Block(0, 0, 0, 0, 0);
  uint8_t pads[4] = {};
  NetplayExchange(pads);
  const Bytes& out = fake_peer::FromClient;
  ASSERT_GE(out.size(), 2u + 7u);
  EXPECT_EQ(out[2], 0xFF);
  // The header starts at 2, after the pads, so its command is at 2 + 6. A cheat file sent first
  // would show its own command here.
  EXPECT_EQ(out[8], NETPLAY_CMD_STATE);
  // Two pads, seven header bytes and the payload make up the whole output, so no second file
  // follows.
  EXPECT_EQ(out.size(), 9u + LoadLe32(&out[4]));
}

TEST_F(TransferTest, ALoadedSlotGoesToTheServer) {
  ASSERT_EQ(SaveState(nullptr), 1);
  // Drops whatever was sent so far, so the output holds only what the load causes.
  fake_peer::Install();
  ASSERT_EQ(LoadState(nullptr), 1);
  const Bytes& out = fake_peer::FromClient;
  ASSERT_GE(out.size(), 7u);
  // No pads come first this time, so the header starts at 0: length at 2, command at 6, payload at
  // 7.
  EXPECT_EQ(out[6], NETPLAY_CMD_STATE);
  uint32_t length = LoadLe32(&out[2]);
  ASSERT_EQ(out.size(), 7u + length);
  Bytes state = fake_peer::Unpack(&out[7], length);
  ASSERT_GE(state.size(), 16u);
  EXPECT_EQ(std::memcmp(state.data(), "ZLS", 3), 0);
  EXPECT_FALSE(FileExists(NetTempPath()));
}

TEST_F(TransferTest, AFileTooLargeForPeersIsNotSent) {
  std::string path = NetTempPath() + ".big";
  // One byte past the cap is the smallest size that has to be refused.
  WriteText(path, std::string(kNetplayMaxFileBytes + 1, 'z'));
  EXPECT_EQ(SendNetplayFile(NETPLAY_CMD_CHEATS, path.c_str()), 0);
  EXPECT_TRUE(fake_peer::FromClient.empty());
  // Refusing to send is a local matter: nothing has gone out, so the stream is still in step and
  // the session goes on.
  EXPECT_TRUE(NetplayActive);
  EXPECT_EQ(SendNetplayFile(NETPLAY_CMD_CHEATS, (path + ".missing").c_str()), 0);
  EXPECT_TRUE(fake_peer::FromClient.empty());
  std::remove(path.c_str());
}

}  // namespace
