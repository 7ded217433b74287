// Netplay client: the server connection over Winsock 1.1 and the login block.
#include <winsock.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/loaders/md5.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/netplay/netplay.h"
#include "drivers/common/pacing/pacing.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/netplay/netplay.h"

uintptr_t NetSocket = kNoNetSocket;
int32_t NetWinsockStarted = 0;
int32_t NetConnected = 0;
// The server answers the login at once when it is there at all; 30 s covers a slow link
// without freezing the window for good on a peer that never answers.
int32_t NetReplyRounds = 300;

static SOCKET Socket() { return static_cast<SOCKET>(NetSocket); }

static void LogWinsockError(const char* what) {
  char line[128];
  std::snprintf(line, sizeof line, "*** Winsock: %s", what);
  AddNetplayLogLine(line);
}

uint32_t BuildLoginBlock(uint8_t* block, const uint8_t gameMd5[16], const char* key, const char* password,
                         int32_t localPlayers, const char* nick) {
  uint32_t nickLength = nick ? uint32_t(std::strlen(nick)) : 0;
  uint32_t length = kLoginFixedBytes + nickLength;
  std::memset(block, 0, kLoginFixedBytes);
  StoreLe32(block, length - 4);
  if (key && *key) {
    Md5Context md5;
    Md5Init(&md5);
    Md5Update(&md5, gameMd5, 16);
    Md5Update(&md5, reinterpret_cast<const uint8_t*>(key), uint32_t(std::strlen(key)));
    Md5Final(&md5, block + 4);
  } else {
    std::memcpy(block + 4, gameMd5, 16);
  }
  // The password itself never leaves the program, only its digest.
  if (password && *password) {
    Md5Context md5;
    Md5Init(&md5);
    Md5Update(&md5, reinterpret_cast<const uint8_t*>(password), uint32_t(std::strlen(password)));
    Md5Final(&md5, block + 20);
    SecureZeroMemory(&md5, sizeof md5);
  }
  block[100] = uint8_t(localPlayers < 1 ? 1 : localPlayers > 4 ? 4 : localPlayers);
  if (nickLength) std::memcpy(block + kLoginFixedBytes, nick, nickLength);
  return length;
}

int SendNetData(const uint8_t* data, uint32_t length) {
  if (NetSocket == kNoNetSocket) return 0;
  while (length) {
    int chunk = length > 0x10000 ? 0x10000 : int(length);
    int sent = send(Socket(), reinterpret_cast<const char*>(data), chunk, 0);
    if (sent <= 0) return 0;
    data += sent;
    length -= uint32_t(sent);
  }
  return 1;
}

// 1 when the socket is readable within rounds of 100 ms (rounds 0: no limit), 0 on a
// socket error or when the rounds ran out.
static int32_t WaitReadable(int32_t rounds) {
  for (int32_t i = 0; rounds <= 0 || i < rounds; i++) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(Socket(), &readable);
    timeval wait = {0, 100000};
    int r = select(0, &readable, nullptr, nullptr, &wait);
    if (r < 0) return 0;
    if (r > 0) return 1;
  }
  return 0;
}

static int ReceiveWithin(uint8_t* buffer, uint32_t length, int32_t rounds) {
  RunFlags &= ~RUN_NET_PENDING;
  if (NetSocket == kNoNetSocket) return 0;
  while (length) {
    if (!WaitReadable(rounds)) return 0;
    int chunk = length > 0x10000 ? 0x10000 : int(length);
    int got = recv(Socket(), reinterpret_cast<char*>(buffer), chunk, 0);
    if (got <= 0) return 0;  // closed by the server, or failed
    buffer += got;
    length -= uint32_t(got);
  }
  // The main loop stops pacing while the server has already sent the next frames.
  u_long queued = 0;
  if (ioctlsocket(Socket(), FIONREAD, &queued) == 0 && queued) RunFlags |= RUN_NET_PENDING;
  return 1;
}

int ReceiveNetData(uint8_t* buffer, uint32_t length) { return ReceiveWithin(buffer, length, 0); }

void CloseNetplayConnection() {
  AddNetplayLogLine("*** Connection lost.");
  if (NetplayWindow) {
    SetDlgItemTextA(NetplayWindow, 250, "Connect");
    for (int id = 200; id <= 206; id++)
      if (HWND control = GetDlgItem(NetplayWindow, id)) EnableWindow(control, TRUE);
  }
  if (NetSocket != kNoNetSocket) {
    closesocket(Socket());
    NetSocket = kNoNetSocket;
  }
  if (NetWinsockStarted) {
    WSACleanup();
    NetWinsockStarted = 0;
  }
  RunFlags &= ~RUN_NET_PENDING;
  NetConnected = 0;
  // A connection that failed before the login never started the exchange.
  if (NetplayActive) StopNetplay();
}

// The server's address from "netplayhost": a dotted address, else a name looked up.
static int32_t ResolveHost(const char* host, in_addr* address) {
  if (!host || !*host) return 0;
  unsigned long dotted = inet_addr(host);
  if (dotted != INADDR_NONE) {
    address->s_addr = dotted;
    return 1;
  }
  AddNetplayLogLine("*** Looking up host name...");
  hostent* entry = gethostbyname(host);
  if (!entry || entry->h_addrtype != AF_INET || entry->h_length != int(sizeof *address) ||
      !entry->h_addr_list[0])
    return 0;
  std::memcpy(address, entry->h_addr_list[0], sizeof *address);
  return 1;
}

static int32_t SendLoginBlock() {
  uint32_t nickLength = NetPlayNick ? uint32_t(std::strlen(NetPlayNick)) : 0;
  auto* block = static_cast<uint8_t*>(std::malloc(kLoginFixedBytes + nickLength));
  if (!block) return 0;
  uint32_t length =
      BuildLoginBlock(block, CurrentGame->md5, NetGameKey, NetPassword, NetLocalPlayers, NetPlayNick);
  int ok = SendNetData(block, length);
  SecureZeroMemory(block, length);  // it holds the password's digest
  std::free(block);
  return ok;
}

int32_t ConnectNetplay() {
  if (!CurrentGame) return 0;
  WSADATA data;
  if (WSAStartup(MAKEWORD(1, 1), &data) != 0) {
    AddNetplayLogLine("*** Error initializing WIndows Sockets.");
    return 0;
  }
  NetWinsockStarted = 1;
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  if (s == INVALID_SOCKET) {
    LogWinsockError("Error creating stream socket.");
    CloseNetplayConnection();
    return 0;
  }
  NetSocket = static_cast<uintptr_t>(s);

  sockaddr_in server;
  std::memset(&server, 0, sizeof server);
  server.sin_family = AF_INET;
  if (!ResolveHost(NetPlayHost, &server.sin_addr)) {
    LogWinsockError("Error getting host network information.");
    CloseNetplayConnection();
    return 0;
  }
  AddNetplayLogLine("*** Connecting to remote host...");
  // A port outside 1-65535 would reach some other port once cut to 16 bits.
  bool portValid = RemoteTcpPort > 0 && RemoteTcpPort <= 0xFFFF;
  server.sin_port = htons(u_short(portValid ? RemoteTcpPort : 0));
  if (!portValid || connect(s, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    LogWinsockError("Error connecting to remote host.");
    CloseNetplayConnection();
    return 0;
  }

  AddNetplayLogLine("*** Sending initialization data to server...");
  uint8_t divisor = 0;
  if (!SendLoginBlock() || !ReceiveWithin(&divisor, 1, NetReplyRounds)) {
    AddNetplayLogLine("*** The server did not answer the login.");
    CloseNetplayConnection();
    return 0;
  }
  if (divisor == 0) {
    // An exchange every 0th frame is no exchange at all.
    AddNetplayLogLine("*** The server sent a frame divisor of 0.");
    CloseNetplayConnection();
    return 0;
  }
  StartNetplay(NetLocalPlayers, divisor);
  AddNetplayLogLine("*** Connection established.");
  NetConnected = 1;

  BOOL noDelay = TRUE;
  if (setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay) != 0)
    std::puts("Nodelay fail");
  return 1;
}
