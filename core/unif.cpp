// UNIF images.
#include "core/unif.h"

#include "core/board_table.h"

// Turns down every UNIF image: loading returns 0 without touching the stream, and both board-name
// lookups give null.
int32_t UnifMirroring = 0;
CartridgeInfo UnifCartridge = {};

// PLACEHOLDER(unif loader): not built yet.
int UnifLoad(const char*, GameStream*) { return 0; }
int UnifReadChunks(GameStream*) { return 0; }
int UnifStartBoard() { return 0; }
void UnifGameCallback(int) {}
const char* UnifBoardName() { return nullptr; }
const char* UnifLookupName() { return nullptr; }
