// Names of every per-game and support file, made from the base directory, the user's
// override directories and the parts of the loaded game's path.
#pragma once

#include <cstdint>

enum : int32_t {
  DIR_STATES = 0,
  DIR_SNAPS = 1,
  DIR_NONVOL = 2,
  DIR_CHEATS = 3,
  DIR_MISC = 4,
};
constexpr int kOverrideDirCount = 5;

enum : int32_t {
  PATH_NONE = 0,
  PATH_STATE = 1,
  PATH_SNAPSHOT = 2,
  PATH_BATTERY_SAVE = 3,
  PATH_CHEATS = 4,
  PATH_FDS_BIOS = 5,
  PATH_PALETTE = 6,
  PATH_GG_ROM = 7,
  PATH_IPS = 8,
  PATH_FDS_DISK_SAVE = 9,
  PATH_MOVIE = 10,
  PATH_NET_TEMP = 11,
  PATH_MOVIE_GLOB = 12,
  PATH_STATE_GLOB = 13,
  PATH_BASE_GLOB = 14,
  PATH_REWIND_STATE = 15,
};

constexpr uint32_t kPathBufferSize = 2048;  // every path holds at most 2,047 characters

// The parts of the game path from the last SplitGamePath; valid until the next split.
extern char GameDirectory[kPathBufferSize];  // "." when the path has no directory
extern char GameBaseName[kPathBufferSize];   // file name without its last extension
extern char GameExtension[kPathBufferSize];  // from the last '.', dot included, or empty

// A new path (the caller frees it with FreeMemory), or null for PATH_NONE, an unknown kind,
// an allocation failure or a path too long to hold.
char* MakeFilePath(int32_t kind, int32_t number, const char* extension);
// Fills the three game path parts; 0 (parts left empty) when the path is too long to split
// without cutting it, else 1.
int32_t SplitGamePath(const char* path);
void SetBaseDir(const char* directory);
const char* GetBaseDir();
// Stores the pointer itself (the caller keeps the text alive); index 5 and above ignored.
void SetOverrideDir(int32_t index, const char* directory);
char* MakeMovieDirPath(int32_t kind);
char* MakeMoviePath(int32_t kind, const char* name);

// Allocates 2,048 bytes into *out and formats into them. When the text would not fit the
// buffer is freed and *out is null: a cut path would name another file. Returns the length
// formatted, or -1 with *out null.
int32_t FormatAlloc(char** out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The smallest power of two not below value (0 stays 0).
uint32_t RoundUpPow2(uint32_t value);
