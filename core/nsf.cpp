// NSF music files and their player.
#include "core/nsf.h"

int NsfLoad(GameStream*) { return 0; }  // PLACEHOLDER(nsf player): not built yet.
void NsfGameCallback(int) {}            // PLACEHOLDER(nsf player): not built yet.
void NsfVblank() {}                     // PLACEHOLDER(nsf player): not built yet.
void DrawNsfScreen(uint8_t*) {}         // PLACEHOLDER(nsf player): not built yet.
void NsfSetScreenEnabled(int32_t) {}    // PLACEHOLDER(nsf player): not built yet.
void NsfChangeSong(int32_t) {}          // PLACEHOLDER(nsf player): not built yet.
int32_t NsfGetInfo(char*, char*, char*, int32_t) { return 0; }  // PLACEHOLDER(nsf player)
