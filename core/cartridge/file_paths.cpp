// File names: the base and override directories, the split game path, and the one
// formatter every per-game path goes through.
#include "core/cartridge/file_paths.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/states/save_state.h"

// Turns a file kind into a full path from three pieces of shared state: the base directory, the
// override directories and the parts of the game path. SetBaseDir, SetOverrideDir and
// SplitGamePath fill that state, so they have to run before the path makers that read it. Each
// maker picks a format and hands it to FormatAlloc, whose heap buffer goes to the caller, or null
// when no path could be made.
char GameDirectory[kPathBufferSize];
char GameBaseName[kPathBufferSize];
char GameExtension[kPathBufferSize];

// The base directory is copied here, while OverrideDirs keeps the callers' own pointers; a null
// entry there means the default place under the base directory.
static char BaseDir[kPathBufferSize];
static const char* OverrideDirs[kOverrideDirCount];

// *out is cleared first, so every failure leaves it null. The path makers below rely on this: they
// ignore the return value and simply return the pointer.
int32_t FormatAlloc(char** out, const char* format, ...) {
  *out = nullptr;
  char* text = static_cast<char*>(AllocateOrReport(kPathBufferSize));
  if (!text) return -1;
  va_list args;
  va_start(args, format);
  // vsnprintf returns the length the whole text needs, without its terminator: 2,047 still fits,
  // 2,048 does not.
  int length = std::vsnprintf(text, kPathBufferSize, format, args);
  va_end(args);
  // A path cut to fit would name some other file, which the caller would then open or write.
  if (length < 0 || static_cast<uint32_t>(length) >= kPathBufferSize) {
    FreeMemory(text);
    return -1;
  }
  *out = text;
  return length;
}

// Copies the highest set bit of value - 1 into every lower bit, then adds one: 5 becomes 4, then
// 7, then 8. The decrement keeps exact powers unchanged: 8 becomes 7 and returns to 8. Above
// 0x80000000 the last addition wraps to 0.
uint32_t RoundUpPow2(uint32_t value) {
  if (value == 0) return 0;
  value--;
  value |= value >> 1;
  value |= value >> 2;
  value |= value >> 4;
  value |= value >> 8;
  value |= value >> 16;
  return value + 1;
}

void SetBaseDir(const char* directory) {
  std::snprintf(BaseDir, sizeof BaseDir, "%s", directory ? directory : "");
}

const char* GetBaseDir() { return BaseDir; }

// A null directory brings back the default place for that index.
void SetOverrideDir(int32_t index, const char* directory) {
  if (index < 0 || index >= kOverrideDirCount) return;
  // Stored before the scans below, so that paths made from here on already use the new directory.
  OverrideDirs[index] = directory;
  // The slot lists show what exists in the directories now in force.
  if (CurrentGame && index == DIR_STATES) ScanStateSlots();
  if (CurrentGame && index == DIR_MISC) ScanMovieSlots();
}

// Set when the last path given to SplitGamePath was refused: names that depend on the game
// are then not made at all, rather than made from the previous game's name.
static bool GamePathRefused = false;

int32_t SplitGamePath(const char* path) {
  GameDirectory[0] = GameBaseName[0] = GameExtension[0] = '\0';
  // A null path is given the refused length, so it takes the same exit as one that is too long.
  // Past this test every part is shorter than its buffer, and the copies below need no checks of
  // their own.
  size_t length = path ? std::strlen(path) : kPathBufferSize;
  if (length >= kPathBufferSize) {
    GamePathRefused = true;
    return 0;
  }
  GamePathRefused = false;
  const char* back = std::strrchr(path, '\\');
  const char* slash = std::strrchr(path, '/');
  // The later of the two separators wins, so a path mixing both kinds is still split just before
  // the file name.
  const char* separator = back > slash ? back : slash;
  const char* fileName = path;
  if (separator) {
    size_t dirLength = static_cast<size_t>(separator - path);
    std::memcpy(GameDirectory, path, dirLength);
    GameDirectory[dirLength] = '\0';
    fileName = separator + 1;
  } else {
    // The formats put a backslash after the directory, so an empty one would point at the root;
    // the two bytes are the dot and its terminator.
    std::memcpy(GameDirectory, ".", 2);
  }
  // Only a dot after the separator starts an extension: roms/a.b/game has none.
  const char* dot = std::strrchr(fileName, '.');
  // Only the last dot counts: Pac.v2.nes gives the base name Pac.v2 and the extension .nes.
  size_t baseLength = dot ? static_cast<size_t>(dot - fileName) : std::strlen(fileName);
  std::memcpy(GameBaseName, fileName, baseLength);
  GameBaseName[baseLength] = '\0';
  if (dot) std::memcpy(GameExtension, dot, std::strlen(dot) + 1);
  return 1;
}

// Must list each kind whose format in MakeFilePath uses the game's name; one left out would be
// built from an empty name after a refused split. Snapshots count even when they are set to be
// numbered only.
static bool KindNeedsGame(int32_t kind) {
  switch (kind) {
    case PATH_STATE:
    case PATH_SNAPSHOT:
    case PATH_BATTERY_SAVE:
    case PATH_CHEATS:
    case PATH_PALETTE:
    case PATH_IPS:
    case PATH_FDS_DISK_SAVE:
    case PATH_MOVIE:
    case PATH_STATE_GLOB:
      return true;
    default:
      return false;
  }
}

static bool SnapshotsNamed() { return CoreSettings.snapshotNames != 0; }

char* MakeFilePath(int32_t kind, int32_t number, const char* extension) {
  if (GamePathRefused && KindNeedsGame(kind)) return nullptr;
  const char* x = extension ? extension : "";
  const char* b = BaseDir;
  const char* n = GameBaseName;
  const char* o = nullptr;
  char* path = nullptr;
  switch (kind) {
    case PATH_STATE:
      if ((o = OverrideDirs[DIR_STATES])) FormatAlloc(&path, "%s\\%s.zl%d", o, n, number);
      else FormatAlloc(&path, "%s\\zls\\%s.zl%d", b, n, number);
      break;
    case PATH_SNAPSHOT:
      o = OverrideDirs[DIR_SNAPS];
      if (SnapshotsNamed()) {
        if (o) FormatAlloc(&path, "%s\\%s-%d.%s", o, n, number, x);
        else FormatAlloc(&path, "%s\\snaps\\%s-%d.%s", b, n, number, x);
      } else {
        // Without names all games share one series of numbers in the same directory.
        if (o) FormatAlloc(&path, "%s\\%d.%s", o, number, x);
        else FormatAlloc(&path, "%s\\snaps\\%d.%s", b, number, x);
      }
      break;
    case PATH_BATTERY_SAVE:
      if ((o = OverrideDirs[DIR_NONVOL])) FormatAlloc(&path, "%s\\%s.%s", o, n, x);
      else FormatAlloc(&path, "%s\\sav\\%s.%s", b, n, x);
      break;
    case PATH_CHEATS:
      if ((o = OverrideDirs[DIR_CHEATS])) FormatAlloc(&path, "%s\\%s.cht", o, n);
      else FormatAlloc(&path, "%s\\cheats\\%s.cht", b, n);
      break;
    case PATH_FDS_BIOS:
      FormatAlloc(&path, "%s\\disksys.rom", b);
      break;
    case PATH_PALETTE:
      // Without an override the per-game palette lies in the base directory itself.
      if ((o = OverrideDirs[DIR_MISC])) FormatAlloc(&path, "%s\\%s.pal", o, n);
      else FormatAlloc(&path, "%s\\%s.pal", b, n);
      break;
    case PATH_GG_ROM:
      FormatAlloc(&path, "%s\\gg.rom", b);
      break;
    case PATH_IPS:
      // The patch keeps the game's own extension: Pac.nes looks for Pac.nes.ips.
      FormatAlloc(&path, "%s\\%s%s.ips", GameDirectory, n, GameExtension);
      break;
    case PATH_FDS_DISK_SAVE:
      if ((o = OverrideDirs[DIR_NONVOL])) FormatAlloc(&path, "%s\\%s.fds", o, n);
      else FormatAlloc(&path, "%s\\sav\\%s.fds", b, n);
      break;
    case PATH_MOVIE:
      o = OverrideDirs[DIR_MISC];
      // A negative number asks for the unnumbered movie: Pac.zlm instead of Pac.2.zlm.
      if (number >= 0) {
        if (o) FormatAlloc(&path, "%s\\%s.%d.zlm", o, n, number);
        else FormatAlloc(&path, "%s\\movie\\%s.%d.zlm", b, n, number);
      } else {
        if (o) FormatAlloc(&path, "%s\\%s.zlm", o, n);
        else FormatAlloc(&path, "%s\\movie\\%s.zlm", b, n);
      }
      break;
    case PATH_NET_TEMP:
      FormatAlloc(&path, "%s\\m590plqd94fo.tmp", b);
      break;
    case PATH_MOVIE_GLOB:
      if ((o = OverrideDirs[DIR_MISC])) FormatAlloc(&path, "%s\\*.???", o);
      else FormatAlloc(&path, "%s\\movie\\*.???", b);
      break;
    case PATH_STATE_GLOB:
      // The star directly after the name also matches games that begin alike: Pac finds
      // Pacland.zl1.
      if ((o = OverrideDirs[DIR_STATES])) FormatAlloc(&path, "%s\\%s*.zl?", o, n);
      else FormatAlloc(&path, "%s\\zls\\%s*.zl?", b, n);
      break;
    case PATH_BASE_GLOB:
      FormatAlloc(&path, "%s\\*.???", b);
      break;
    case PATH_REWIND_STATE:
      // Holds no game name, so these files are shared between games and can be named even after a
      // refused split.
      if ((o = OverrideDirs[DIR_STATES])) FormatAlloc(&path, "%s\\rewind%d.zls", o, number);
      else FormatAlloc(&path, "%s\\zls\\rewind%d.zls", b, number);
      break;
    default:  // PATH_NONE and unknown kinds
      break;
  }
  return path;
}

// Without an override both accepted kinds give the movie directory under the base; other kinds
// give null.
char* MakeMovieDirPath(int32_t kind) {
  char* path = nullptr;
  const char* chosen = kind == PATH_STATE   ? OverrideDirs[DIR_STATES]
                       : kind == PATH_MOVIE ? OverrideDirs[DIR_MISC]
                                            : nullptr;
  if (chosen) {
    FormatAlloc(&path, "%s", chosen);  // like every path here, within the path buffer
  } else if (kind == PATH_STATE || kind == PATH_MOVIE) {
    FormatAlloc(&path, "%s\\movie", BaseDir);
  }
  return path;
}

// The name is used whole, extension included, and no part of the game path enters, so a refused
// split does not matter here.
char* MakeMoviePath(int32_t kind, const char* name) {
  char* path = nullptr;
  if (kind != PATH_MOVIE || !name) return nullptr;
  if (OverrideDirs[DIR_MISC]) FormatAlloc(&path, "%s\\%s", OverrideDirs[DIR_MISC], name);
  else FormatAlloc(&path, "%s\\movie\\%s", BaseDir, name);
  return path;
}
