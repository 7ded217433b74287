// Game file layer: plain, gzip and zip streams, memory images and IPS patches.
#include "core/game_stream.h"

// PLACEHOLDER(game file layer): not built yet; every open fails.
GameStream* OpenGameStream(const char*, const char*, const char*, const char*) { return nullptr; }
uint32_t ReadGameStream(void*, uint32_t, uint32_t, GameStream*) { return 0; }
int32_t ReadGameStream32(uint32_t*, GameStream*) { return 0; }
int32_t GetcGameStream(GameStream*) { return -1; }
int32_t SeekGameStream(GameStream*, int32_t, int32_t) { return -1; }
uint32_t GameStreamSize(GameStream*) { return 0; }
int32_t CloseGameStream(GameStream*) { return 1; }
void ApplyIpsPatch(FILE* ips, MemoryImage*) {
  if (ips) std::fclose(ips);
}
MemoryImage* MakeMemoryImage(void*, int32_t) { return nullptr; }
