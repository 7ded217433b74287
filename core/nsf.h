// NSF music files and their player.
#pragma once

struct GameStream;

// 1 loaded, 0 not an NSF file or invalid.
int NsfLoad(GameStream* stream);
