// The netplay client under Wine against a loopback TCP server run by the test: the login
// block's layout, the reply's frame divisor, pads and blocks through Winsock with the
// pending flag, a server that drops the connection mid-frame, and refused logins. The
// window's log keeps 64 lines.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <winsock.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/loaders/md5.h"
#include "core/machine/machine.h"
#include "core/netplay/netplay.h"
#include "drivers/common/pacing/pacing.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/netplay/netplay.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Works out the expected game field when a key is set, so the test need not hold a precomputed
// digest for it.
Bytes Md5Of(const Bytes& data) {
  Md5Context md5;
  Md5Init(&md5);
  Md5Update(&md5, data.data(), uint32_t(data.size()));
  Bytes digest(16);
  Md5Final(&md5, digest.data());
  return digest;
}

// What the server does once a client connected: read the login block, answer it, then
// for each round read the client's pad bytes and send the round's blocks; close at the end.
struct ServerScript {
  bool answer = true;
  uint8_t divisor = 1;
  // Has to equal the client's number of local players. If it were larger, the server would wait
  // for bytes that do not come.
  int padBytes = 1;
  std::vector<Bytes> rounds;  // the server's bytes after each pads packet
  Bytes login;                // filled by the server
  Bytes pads;                 // every pad byte received
};

// TCP may deliver a message in pieces, so this loops until the full length is there. It returns
// false when the peer closes or an error occurs, and true at once for length 0.
bool ReadAll(SOCKET s, uint8_t* buffer, int length) {
  while (length > 0) {
    int got = recv(s, reinterpret_cast<char*>(buffer), length, 0);
    if (got <= 0) return false;
    buffer += got;
    length -= got;
  }
  return true;
}

// Serves a single connection on its own thread. The thread holds a pointer to this object, so the
// object must stay in place until Join. The test sets the script before Start and reads the
// results after Join.
struct LoopbackServer {
  SOCKET listener = INVALID_SOCKET;
  HANDLE thread = nullptr;
  ServerScript script;

  static DWORD WINAPI Run(void* self) {
    auto* server = static_cast<LoopbackServer*>(self);
    ServerScript& s = server->script;
    SOCKET client = accept(server->listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) return 1;
    uint8_t head[4];
    // The first four bytes are a little-endian count of the bytes that follow them, so a 121-byte
    // block starts with 117.
    if (ReadAll(client, head, 4)) {
      uint32_t rest =
          uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
      s.login.assign(head, head + 4);
      // Bounds the allocation: a length of 4096 or more reads no tail, and the login then holds
      // just its first four bytes.
      Bytes tail(rest < 4096 ? rest : 0);
      if (ReadAll(client, tail.data(), int(tail.size())))
        s.login.insert(s.login.end(), tail.begin(), tail.end());
      // Without an answer and without rounds the code falls through to the close, so the client
      // sees the connection end instead of a divisor.
      if (s.answer) send(client, reinterpret_cast<const char*>(&s.divisor), 1, 0);
      for (const Bytes& round : s.rounds) {
        // An empty round still takes one pads packet before it sends nothing, so the connection
        // stays open for that exchange.
        Bytes pads(size_t(s.padBytes));
        if (!ReadAll(client, pads.data(), s.padBytes)) break;
        s.pads.insert(s.pads.end(), pads.begin(), pads.end());
        send(client, reinterpret_cast<const char*>(round.data()), int(round.size()), 0);
      }
    }
    // 2 shuts down both directions.
    shutdown(client, 2);
    closesocket(client);
    return 0;
  }

  // Listens on 127.0.0.1 and points the settings at it.
  bool Start() {
    // The zeroed address leaves the port at 0, so the system picks a free one at bind; getsockname
    // then tells which.
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    int size = sizeof address;
    if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
        listen(listener, 1) || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size))
      return false;
    // The setting holds the port in host order, the socket address in network order.
    RemoteTcpPort = ntohs(address.sin_port);
    // The socket already listens at this point, so the client may connect before the thread
    // reaches accept.
    thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    return thread != nullptr;
  }
  // Waits up to ten seconds for the thread. Clearing the handle makes a second call harmless,
  // which the destructor needs after a test has joined already.
  void Join() {
    if (thread) {
      WaitForSingleObject(thread, 10000);
      CloseHandle(thread);
      thread = nullptr;
    }
  }
  ~LoopbackServer() {
    // The thread uses the listener in accept, so it is waited for before the listener is closed.
    Join();
    if (listener != INVALID_SOCKET) closesocket(listener);
  }
};

// Uses malloc because SetText releases the settings with free.
char* Copy(const char* text) {
  char* s = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(s, text);
  return s;
}

// The old value is freed before the new one is copied, so text must not point into the setting
// itself. Null clears it.
void SetText(char*& setting, const char* text) {
  std::free(setting);
  setting = text ? Copy(text) : nullptr;
}

// Drops the result of AddNetplayLogLine so that the function fits the link's table.
void ShowLine(const char* text) { AddNetplayLogLine(text); }

class WindowsNetplayClient : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    // Winsock counts its start-ups, so the client's own cleanup does not take the library away
    // from the test's server.
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);  // the server's own, beside the client's
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("smoke.nes")), nullptr);
    SetText(NetPlayHost, "127.0.0.1");
    SetText(NetPlayNick, nullptr);
    SetText(NetGameKey, nullptr);
    SetText(NetPassword, nullptr);
    NetLocalPlayers = 1;
    NetReplyRounds = 50;
    RunFlags = 0;
    // The exchange talks through the client itself rather than the test double's stand-ins.
    NetplayLink = {SendNetData, ReceiveNetData, CloseNetplayConnection, ShowLine};
  }
  void TearDown() override {
    // Closes whatever a failed test left open, before the link's functions are switched back and
    // the game goes.
    if (NetSocket != kNoNetSocket || NetWinsockStarted) CloseNetplayConnection();
    UseDriverNetplayLink();
    CloseGame();
    SetText(NetPlayHost, nullptr);
    SetText(NetPassword, nullptr);
    SetText(NetGameKey, nullptr);
    SetText(NetPlayNick, nullptr);
    // Matches the WSAStartup of SetUp.
    WSACleanup();
  }
  // The state expected after any refusal or loss: no socket, Winsock released by the client, no
  // session and no pending flag in RunFlags.
  static void ExpectClosed() {
    EXPECT_EQ(NetSocket, kNoNetSocket);
    EXPECT_EQ(NetWinsockStarted, 0);
    EXPECT_EQ(NetConnected, 0);
    EXPECT_EQ(NetplayActive, 0);
    EXPECT_EQ(RunFlags & RUN_NET_PENDING, 0);
  }
};

TEST_F(WindowsNetplayClient, LoginBlockLayout) {
  uint8_t game[16];
  for (int i = 0; i < 16; i++) game[i] = uint8_t(0xA0 + i);
  const Bytes gameMd5(game, game + 16);
  // With a key, the field is the digest of the game's 16 MD5 bytes followed by the key's
  // characters, with no terminator.
  Bytes keyed = gameMd5;
  for (char c : std::string("key")) keyed.push_back(uint8_t(c));
  // The well-known digest of "password".
  const Bytes passwordMd5 = {0x5f, 0x4d, 0xcc, 0x3b, 0x5a, 0xa7, 0x65, 0xd6,
                             0x1d, 0x83, 0x27, 0xde, 0xb8, 0x82, 0xcf, 0x99};
  struct Case {
    const char* key;
    const char* password;
    int32_t players;
    const char* nick;
    Bytes gameField, passwordField;
    uint8_t playersByte;
  } cases[] = {
      {nullptr, nullptr, 1, nullptr, gameMd5, Bytes(16, 0), 1},
      {"", "", 2, "", gameMd5, Bytes(16, 0), 2},
      {"key", "password", 4, "abcdefghijklmnopqrst", Md5Of(keyed), passwordMd5, 4},
      {nullptr, "password", 7, "n", gameMd5, passwordMd5, 4},
  };
  // The table covers a 20-character nick, which is kept whole, and 7 players, which the block
  // limits to 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nick ? c.nick : "(no nick)");
    size_t nick = c.nick ? std::strlen(c.nick) : 0;
    // The 0xCC filling makes any byte the builder fails to write show up in the comparisons, above
    // all in the 64 that must be zero.
    Bytes block(kLoginFixedBytes + nick, 0xCC);
    uint32_t length = BuildLoginBlock(block.data(), game, c.key, c.password, c.players, c.nick);
    // 4 length bytes, 16 for the game, 16 for the password, 64 zeros and 1 for the players make
    // 101; the nick follows without a terminator.
    ASSERT_EQ(length, 101 + nick);
    EXPECT_EQ(uint32_t(block[0] | block[1] << 8 | block[2] << 16 | block[3] << 24), length - 4);
    EXPECT_EQ(Bytes(block.begin() + 4, block.begin() + 20), c.gameField);
    EXPECT_EQ(Bytes(block.begin() + 20, block.begin() + 36), c.passwordField);
    EXPECT_EQ(Bytes(block.begin() + 36, block.begin() + 100), Bytes(64, 0));
    EXPECT_EQ(block[100], c.playersByte);
    EXPECT_EQ(std::string(block.begin() + 101, block.end()), c.nick ? c.nick : "");
  }
}

TEST_F(WindowsNetplayClient, ConnectsLogsInAndExchangesPadsWithTheServer) {
  SetText(NetPlayNick, "abcdefghijklmnopqrst");
  SetText(NetPassword, "password");
  NetLocalPlayers = 2;
  LoopbackServer server;
  // With divisor 2 the client talks to the server on every second frame, so the six frames below
  // use up the three rounds.
  server.script.divisor = 2;
  server.script.padBytes = 2;
  // The second round sends a chat line and two exchanges at once: the last stays queued.
  server.script.rounds = {{1, 2, 3, 4, 0}, {2, 0, 0, 0, 0x90, 'h', 'i', 5, 6, 7, 8, 0, 9, 9, 9, 9, 0}, {}};
  ASSERT_TRUE(server.Start());

  ASSERT_EQ(ConnectNetplay(), 1);
  EXPECT_EQ(NetConnected, 1);
  EXPECT_EQ(NetplayActive, 1);
  EXPECT_EQ(NetplayDivisor, 2);
  EXPECT_EQ(NetplayLocalPlayers, 2);

  struct Frame {
    uint8_t pads[4];
    Bytes expected;
  } frames[] = {
      {{0x10, 0x20, 0, 0}, {1, 2, 3, 4}}, {{0x11, 0x21, 0, 0}, {1, 2, 3, 4}},  // no traffic between exchanges
      {{0xFF, 0x22, 0, 0}, {5, 6, 7, 8}}, {{0x12, 0x22, 0, 0}, {5, 6, 7, 8}},
      {{0x13, 0x23, 0, 0}, {9, 9, 9, 9}},  // the queued block
      {{0x14, 0x24, 0, 0}, {9, 9, 9, 9}},
  };
  // Even indexes exchange data; odd ones get the previous four pads again and their own input is
  // not sent.
  for (size_t i = 0; i < sizeof frames / sizeof frames[0]; i++) {
    SCOPED_TRACE(i);
    // Overwrites the four local pads in place with the ones the server sent.
    NetplayExchange(frames[i].pads);
    EXPECT_EQ(Bytes(frames[i].pads, frames[i].pads + 4), frames[i].expected);
    // After the third frame's exchange the next block is already waiting.
    if (i == 2) {
      // Round two's bytes already hold the block 9, 9, 9, 9, 0, which the exchange at index 4 will
      // take.
      EXPECT_NE(RunFlags & RUN_NET_PENDING, 0);
    }
  }
  // The server has closed after its last round: the next exchange notices and all stops.
  server.Join();
  uint8_t last[4] = {0x15, 0x25, 0, 0};
  NetplayExchange(last);
  ExpectClosed();
  // A failed exchange leaves the caller's pads as they were, so the local player's input survives
  // the loss.
  EXPECT_EQ(Bytes(last, last + 4), (Bytes{0x15, 0x25, 0, 0}));

  const Bytes& login = server.script.login;
  // 101 fixed bytes plus the 20 of the nick; the length field leaves out its own four, hence 117.
  ASSERT_EQ(login.size(), 121u);
  EXPECT_EQ(login[0], 117);
  EXPECT_EQ(Bytes(login.begin() + 4, login.begin() + 20), Bytes(CurrentGame->md5, CurrentGame->md5 + 16));
  EXPECT_EQ(login[20], 0x5f);
  EXPECT_EQ(login[100], 2);
  EXPECT_EQ(std::string(login.begin() + 101, login.end()), "abcdefghijklmnopqrst");
  // Two bytes from each of the frames 0, 2 and 4. The 0xFF of frame 2 goes out as 0x0F: its upper
  // four bits, all set at once, are cleared.
  EXPECT_EQ(server.script.pads, (Bytes{0x10, 0x20, 0x0F, 0x22, 0x13, 0x23}));
}

TEST_F(WindowsNetplayClient, RefusedLoginsLeaveNothingOpen) {
  struct Case {
    const char* what;
    bool answer;
    uint8_t divisor;
  } cases[] = {
      {"no answer", false, 1},
      {"divisor 0", true, 0},
  };
  // Each case gets a fresh server with no rounds, so the server closes right after the login. A
  // divisor of 0 has to count as a refusal even though a reply came.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackServer server;
    server.script.answer = c.answer;
    server.script.divisor = c.divisor;
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(ConnectNetplay(), 0);
    ExpectClosed();
    server.Join();
  }
}

TEST_F(WindowsNetplayClient, UnreachableServersAndBadSettingsFailCleanly) {
  // A port nobody listens on: take one from a listener, then close it.
  LoopbackServer probe;
  probe.listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = inet_addr("127.0.0.1");
  int size = sizeof address;
  ASSERT_EQ(bind(probe.listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(probe.listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  closesocket(probe.listener);
  // Keeps the destructor from closing the same socket a second time.
  probe.listener = INVALID_SOCKET;

  RemoteTcpPort = ntohs(address.sin_port);
  EXPECT_EQ(ConnectNetplay(), 0);
  ExpectClosed();
  // Above 65535, the highest TCP port; cut to 16 bits it would name a different port.
  RemoteTcpPort = 70000;
  EXPECT_EQ(ConnectNetplay(), 0);
  ExpectClosed();
  SetText(NetPlayHost, nullptr);
  EXPECT_EQ(ConnectNetplay(), 0);
  ExpectClosed();
  // Without a game there is nothing to log in with.
  CloseGame();
  EXPECT_EQ(ConnectNetplay(), 0);
  ExpectClosed();
  // With no connection open, sending and receiving both report failure through 0.
  EXPECT_EQ(SendNetData(reinterpret_cast<const uint8_t*>("x"), 1), 0);
  uint8_t byte;
  EXPECT_EQ(ReceiveNetData(&byte, 1), 0);
}

// Needs neither a game nor a server, only a display. Closing the window after the test means the
// next one starts without it.
class WindowsGuiNetplayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  }
  void TearDown() override {
    if (NetplayWindow) SendMessageA(NetplayWindow, WM_CLOSE, 0, 0);
  }
};

TEST_F(WindowsGuiNetplayWindow, LogKeepsTheLast64Lines) {
  // The window is not open yet, so the line is refused with 0, and it must not turn up later
  // either.
  EXPECT_EQ(AddNetplayLogLine("lost while closed"), 0);
  ShowNetplayWindow();
  ASSERT_NE(NetplayWindow, nullptr);
  // One line more than the log keeps, so exactly the first has to drop out.
  for (int i = 1; i <= 65; i++) AddNetplayLogLine(("line " + std::to_string(i)).c_str());
  char text[4096];
  GetDlgItemTextA(NetplayWindow, 101, text, sizeof text);
  std::string log(text);
  EXPECT_EQ(log.rfind("line 2\r\nline 3\r\n", 0), 0u) << log.substr(0, 40);
  EXPECT_EQ(log.substr(log.size() - 9), "\r\nline 65");
  EXPECT_EQ(log.find("lost while closed"), std::string::npos);
  // No game is loaded: Connect does nothing.
  SendMessageA(NetplayWindow, WM_COMMAND, MAKEWPARAM(250, BN_CLICKED), 0);
  EXPECT_EQ(NetSocket, kNoNetSocket);
  char caption[32];
  GetDlgItemTextA(NetplayWindow, 250, caption, sizeof caption);
  // The button keeps its caption, so the refused click did not put the window into a connected
  // state.
  EXPECT_STREQ(caption, "Connect");
}

}  // namespace
#endif
