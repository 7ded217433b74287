// UNIF images.
#pragma once

struct GameStream;

// 1 loaded, 0 not UNIF or failed.
int UnifLoad(const char* fileName, GameStream* stream);
