// The UNIF loader: a 32-byte header and tagged chunks (board name, PRG and CHR chips,
// mirroring, battery, controllers, TV system, name, dump information); the board is found by
// name in UnifBoardTable.
#pragma once

#include <cstdint>

struct GameStream;
struct CartridgeInfo;

// 1 loaded, 0 not UNIF or failed (everything the load made is freed).
int UnifLoad(const char* fileName, GameStream* stream);
// Reads chunks from the stream's position to its end: 1 when they ended cleanly, 0 on failure.
int UnifReadChunks(GameStream* stream);
// Finds the board of the "MAPR" name and starts it: 1 started, 0 otherwise.
int UnifStartBoard();
// The game callback of UNIF games: 1 reset, 2 power, 3 close.
void UnifGameCallback(int event);

// The board name as read and the name looked up (without "NES-", "UNL-", ...); null without
// a "MAPR" chunk.
const char* UnifBoardName();
const char* UnifLookupName();
extern int32_t UnifMirroring;        // the "MIRR" value, 0 without one
extern CartridgeInfo UnifCartridge;  // the UNIF game's record
