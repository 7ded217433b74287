// Netplay: the frame-synchronous exchange with the server. Every player runs the same
// machine; each sends its local players' pad bytes and gets all four back from the server,
// which also relays simple commands, machine states, the cheat list and chat.
#pragma once

#include <cstdint>
#include <cstdio>

// Command bytes of the exchange; any other value is a simple command (core/machine/commands.h).
enum : uint8_t {
  NETPLAY_CMD_NONE = 0x00,     // ends the blocks of one exchange
  NETPLAY_CMD_STATE = 0x80,    // a machine state file
  NETPLAY_CMD_REQUEST = 0x81,  // the server asks for this client's cheats and state
  NETPLAY_CMD_CHEATS = 0x82,   // a cheat file
  NETPLAY_CMD_CHAT = 0x90,     // chat text
};

// Everything from the server is outside input: a file payload (its uint32 uncompressed
// size plus the zlib data) and the uncompressed file are both held to this, chat to the
// other. Larger values are taken for a broken connection.
constexpr uint32_t kNetplayMaxFileBytes = 500000;
constexpr uint32_t kNetplayMaxChatBytes = 100000;
constexpr uint32_t kNetplayBlockBytes = 5;  // server to client: 4 pad bytes, command byte

extern int32_t NetplayActive;                        // netplay is running
extern int32_t NetplayLocalPlayers;                  // 1-4: pad bytes sent per exchange
extern int32_t NetplayDivisor;                       // an exchange every NetplayDivisor-th frame (1 and up)
extern int32_t NetplayFrameCounter;                  // 0 .. NetplayDivisor - 1
extern uint8_t NetplayReceived[kNetplayBlockBytes];  // the server's last block
extern uint8_t NetplayLocalPads[4];                  // the pad bytes being sent

// The connection the exchange talks through: the front end's driver functions. The native
// tests put a scripted peer here.
struct NetplayTransport {
  int (*send)(const uint8_t* data, uint32_t length);  // 1 when all bytes went out
  int (*receive)(uint8_t* buffer, uint32_t length);   // 1 when exactly length bytes came
  void (*close)();                                    // drops the connection, stops netplay
  void (*showText)(const char* text);                 // chat and server text
};
extern NetplayTransport NetplayLink;
// Puts the driver functions back into NetplayLink.
void UseDriverNetplayLink();

// After the login reply: writes changed cheats and reloads them, then runs. localPlayers is
// held to 1-4 and divisor to 1 and up.
void StartNetplay(int32_t localPlayers, int32_t divisor);
// From ZELVD_CloseNetplay: the cheats received from the server are dropped and the
// player's own reloaded. Says so on the standard output when netplay is not running.
void StopNetplay();
// From the input read of each frame while NetplayActive: sends the local pads on exchange
// frames, handles every block the server sends until one with command 0, and replaces the
// four pad bytes with the server's. On a network error the pads stay as they were.
void NetplayExchange(uint8_t pads[4]);
// A command packet with its argument. 1 when sent; on failure the connection is closed.
int32_t SendNetplayCommand(int32_t command, uint32_t argument);
// The file at path, zlib-compressed, as a file command. 1 when sent; 0 without traffic when
// the file cannot be read or is too large, 0 with the connection closed when a send failed.
int32_t SendNetplayFile(int32_t command, const char* path);
// Chat text (without its NUL). 1 when sent.
int32_t SendNetplayChat(const char* text);
// The machine's state as a state command (after a local load, or on the server's request).
// 1 when sent; a state that cannot be saved shows the file error box and gives 0.
int32_t SendNetplayState();
// Receives a file payload of length bytes into the PATH_NET_TEMP file and returns it open
// at its start (the caller closes it and removes the file), or null: oversized lengths and
// failed receives close the connection; a payload that does not decompress leaves it open.
FILE* ReceiveNetplayFile(uint32_t length);
// Removes the PATH_NET_TEMP file a received payload went through.
void RemoveNetTempFile();
