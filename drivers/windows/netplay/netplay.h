// The netplay client: the TCP connection to the server over Winsock 1.1, the login block,
// the byte transport the core's exchange runs on, and the "Network Play" window with its
// connection log and chat line. The driver functions ZELVD_SendNetData, ZELVD_ReceiveNetData,
// ZELVD_CloseNetplay and ZELVD_ShowNetplayText forward to the functions here.
#pragma once

#include <cstdint>

#include "drivers/windows/app/frontend.h"

constexpr uintptr_t kNoNetSocket = ~uintptr_t(0);  // INVALID_SOCKET
constexpr int32_t kNetLogLines = 64;
constexpr uint32_t kLoginFixedBytes = 101;  // the block without the nickname

extern uintptr_t NetSocket;        // the connection, kNoNetSocket when none
extern int32_t NetWinsockStarted;  // WSAStartup succeeded and is not cleaned up yet
extern int32_t NetConnected;       // logged in; the exchange runs
extern HWND NetplayWindow;         // the "Network Play" window, or null
// Rounds of 100 ms the login reply may take (0: as long as it takes).
extern int32_t NetReplyRounds;

// Fills block (at least kLoginFixedBytes + strlen(nick) bytes) with the login block for
// the game MD5: the game's MD5, or the MD5 over it and a non-empty key; the password's MD5
// or zeros; the player count; the nickname without NUL. Returns the block's length.
uint32_t BuildLoginBlock(uint8_t* block, const uint8_t gameMd5[16], const char* key, const char* password,
                         int32_t localPlayers, const char* nick);

// Connects to "netplayhost":"remotetport", sends the login block for the loaded game and
// starts the core's netplay with the server's frame divisor. 1 when connected; every failure
// is logged in the window and ends with the connection closed.
int32_t ConnectNetplay();
// All bytes in order; 0 when the socket failed (the exchange then closes the connection).
int SendNetData(const uint8_t* data, uint32_t length);
// Waits in select rounds of 100 ms until exactly length bytes arrived; 0 on a socket error
// or a closed connection. Sets RUN_NET_PENDING when more bytes are already queued.
int ReceiveNetData(uint8_t* buffer, uint32_t length);
// Logs "*** Connection lost.", resets the window's button and controls, closes the socket,
// cleans Winsock up and stops the core's netplay.
void CloseNetplayConnection();
// Adds a copy of text to the window's 64-line log; nothing while the window is closed.
int32_t AddNetplayLogLine(const char* text);

// Menu "&Network Play...": creates the modeless window once, else brings it forward.
void ShowNetplayWindow();
INT_PTR CALLBACK NetMooDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
