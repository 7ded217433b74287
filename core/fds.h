// Famicom Disk System drive and disk images.
#pragma once

struct GameStream;

// 1 loaded, 0 otherwise.
int FdsLoad(const char* fileName, GameStream* stream);
