// Netplay: the frame-synchronous exchange with the server, run from the input read.
#include "core/netplay/netplay.h"

#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/cheats/cheats.h"
#include "core/machine/commands.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/ppu/video.h"
#include "core/states/save_state.h"
#include "core/states/save_state_files.h"

int32_t NetplayActive = 0;
int32_t NetplayLocalPlayers = 1;
int32_t NetplayDivisor = 1;
int32_t NetplayFrameCounter = 0;
uint8_t NetplayReceived[kNetplayBlockBytes];
uint8_t NetplayLocalPads[4];

static int DriverSend(const uint8_t* data, uint32_t length) { return ZELVD_SendNetData(data, length); }
static int DriverReceive(uint8_t* buffer, uint32_t length) { return ZELVD_ReceiveNetData(buffer, length); }

NetplayTransport NetplayLink = {DriverSend, DriverReceive, ZELVD_CloseNetplay, ZELVD_ShowNetplayText};

void UseDriverNetplayLink() {
  NetplayLink = {DriverSend, DriverReceive, ZELVD_CloseNetplay, ZELVD_ShowNetplayText};
}

// Every failed send or receive, and every payload too large to be this protocol: the stream
// can no longer be trusted to be in step, so the connection goes.
void NetplayConnectionLost() {
  ShowMessage("Network error/connection lost!");
  NetplayLink.close();
  // The driver's close stops netplay; a link that only dropped its socket must not leave
  // the exchange running on a dead stream.
  if (NetplayActive) StopNetplay();
}

void StartNetplay(int32_t localPlayers, int32_t divisor) {
  FlushCheats(nullptr, 0);
  LoadCheats(nullptr);
  NetplayLocalPlayers = localPlayers < 1 ? 1 : localPlayers > 4 ? 4 : localPlayers;
  // A divisor of 0 would stop the frame counter (and divide by zero).
  NetplayDivisor = divisor < 1 ? 1 : divisor;
  NetplayFrameCounter = 0;
  std::memset(NetplayReceived, 0, sizeof NetplayReceived);
  std::memset(NetplayLocalPads, 0, sizeof NetplayLocalPads);
  NetplayActive = 1;
}

void StopNetplay() {
  if (!NetplayActive) {
    std::puts("Check your code!");
    return;
  }
  NetplayActive = 0;
  // Cheats the server sent were for this session only.
  FlushCheats(nullptr, 1);
  LoadCheats(nullptr);
}

static void ReceiveState(uint32_t length) {
  FILE* file = ReceiveNetplayFile(length);
  if (!file) {
    // A lost connection has said so already; a payload that did not unpack is a bad file.
    if (NetplayActive) ZELVD_ShowErrorBox("File error.  (K)ill, (M)aim, (D)estroy?");
    return;
  }
  // The backed-up load puts the machine back as it was when the state is refused.
  int32_t ok = LoadStateFile(file, STATE_LOAD_WITH_BACKUP);
  std::fclose(file);
  RemoveNetTempFile();
  if (ok)
    ShowMessage("Remote state loaded.");
  else
    ZELVD_ShowErrorBox("File error.  (K)ill, (M)aim, (D)estroy?");
}

static void ReceiveCheats(uint32_t length) {
  FILE* file = ReceiveNetplayFile(length);
  if (!file) return;
  FlushCheats(nullptr, 1);
  LoadCheats(file);
  std::fclose(file);
  RemoveNetTempFile();
}

// A failed save has shown its error and leaves the connection up: the exchange then reads on
// to its command-0 block, so the next frame's exchange stays in step with the server.
static void SendCheatsAndState() {
  char* path = MakeFilePath(PATH_CHEATS, 0, nullptr);
  // A game without a cheat file sends none; the state follows all the same.
  if (path) SendNetplayFile(NETPLAY_CMD_CHEATS, path);
  FreeMemory(path);
  if (NetplayActive) SendNetplayState();
}

static int32_t ReceiveChat(uint32_t length) {
  if (length > kNetplayMaxChatBytes) {
    NetplayConnectionLost();
    return 0;
  }
  auto* text = static_cast<char*>(AllocateOrReport(length + 1));
  if (!text) {
    NetplayConnectionLost();
    return 0;
  }
  if (length && !NetplayLink.receive(reinterpret_cast<uint8_t*>(text), length)) {
    FreeMemory(text);
    NetplayConnectionLost();
    return 0;
  }
  text[length] = 0;
  NetplayLink.showText(text);
  FreeMemory(text);
  return 1;
}

// 1 to go on reading blocks, 0 when the connection went while handling the block.
static int32_t HandleBlock(const uint8_t* block) {
  uint32_t length = LoadLe32(block);
  switch (block[4]) {
    case NETPLAY_CMD_STATE:
      ReceiveState(length);
      break;
    case NETPLAY_CMD_REQUEST:
      SendCheatsAndState();
      break;
    case NETPLAY_CMD_CHEATS:
      ReceiveCheats(length);
      break;
    case NETPLAY_CMD_CHAT:
      ReceiveChat(length);
      break;
    default:
      // Only the simple commands the machine knows act; any other byte carries no payload
      // in this protocol and is refused here.
      if (block[4] <= kSimpleCommandMax) ExecuteSimpleCommand(block[4]);
      break;
  }
  return NetplayActive;
}

void NetplayExchange(uint8_t pads[4]) {
  if (!NetplayActive) return;
  std::memcpy(NetplayLocalPads, pads, 4);
  // 0xFF first marks a command packet; no real pad holds all eight buttons anyway.
  if (NetplayLocalPads[0] == 0xFF) NetplayLocalPads[0] = 0x0F;
  if (NetplayFrameCounter == 0) {
    uint32_t players = uint32_t(NetplayLocalPlayers);
    if (players < 1 || players > 4) players = 1;
    if (!NetplayLink.send(NetplayLocalPads, players)) {
      NetplayConnectionLost();
      return;
    }
    for (;;) {
      if (!NetplayLink.receive(NetplayReceived, kNetplayBlockBytes)) {
        NetplayConnectionLost();
        return;
      }
      if (NetplayReceived[4] == NETPLAY_CMD_NONE) break;
      if (!HandleBlock(NetplayReceived)) {
        // The connection went while handling the block: the frame keeps its own pads.
        if (!NetplayActive) return;
        break;
      }
    }
  }
  NetplayFrameCounter = (NetplayFrameCounter + 1) % (NetplayDivisor < 1 ? 1 : NetplayDivisor);
  std::memcpy(pads, NetplayReceived, 4);
}
