// The base directory, the default per-kind sub-directories and directory creation for
// files opened for writing.
#include "drivers/common/settings/directories.h"

#include <cstdio>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/machine/machine.h"
#include "drivers/common/settings/settings.h"

#ifdef _WIN32
#include <direct.h>
static int MakeDir(const char* path) { return _mkdir(path); }
static int RemoveDir(const char* path) { return _rmdir(path); }
static const char kSeparator = '\\';
#else
#include <sys/stat.h>
#include <unistd.h>
static int MakeDir(const char* path) { return mkdir(path, 0777); }
static int RemoveDir(const char* path) { return rmdir(path); }
static const char kSeparator = '/';
#endif

// The Windows path limit: longer prefixes are never created.
static constexpr size_t kMaxPrefix = 260;

char BaseDirectory[kBaseDirectorySize];

// The position is the override key index, OD_CHEATS to OD_SNAPS, so reordering the names would
// swap folders between kinds. OD_BASE has no entry: 5 names against 6 keys.
const char* const DefaultSubdirNames[5] = {"cheats", "movie", "sav", "zls", "snaps"};

// Core override index of each override key, in key order.
static const int32_t kCoreOverrideIndex[kOverrideKeyCount] = {DIR_CHEATS, DIR_MISC, DIR_NONVOL,
                                                              DIR_STATES, DIR_SNAPS, 5};

// Each call to MakeDir adds a single level, so prefixes are tried from the shortest up:
// "/a/b/g.sav" tries "/a", then "/a/b". The part after the last separator is never made a
// directory.
void MakePathDirs(const char* path) {
  char prefix[kMaxPrefix + 1];
  const char* p = path;
  for (;;) {
    const char* separator = std::strchr(p, '\\');
    if (!separator) separator = std::strchr(p, '/');
    if (!separator) return;
    size_t length = size_t(separator - path);
    // A leading separator gives length 0, which names nothing to create. The upper bound keeps the
    // copy and its terminator inside prefix.
    if (length > 0 && length <= kMaxPrefix) {
      std::memcpy(prefix, path, length);
      prefix[length] = 0;
      MakeDir(prefix);  // an existing directory is no error worth reporting
    }
    p = separator + 1;
    while (*p == '\\' || *p == '/') p++;
  }
}

int32_t SetBaseDirFromPath(const char* exePath) {
  size_t length = std::strlen(exePath);
  // A cut path names another folder: the configuration and saves would land there.
  if (length == 0 || length >= kBaseDirectorySize) {
    BaseDirectory[0] = 0;
    return 0;
  }
  std::memcpy(BaseDirectory, exePath, length);
  BaseDirectory[length] = 0;
  char* back = std::strrchr(BaseDirectory, '\\');
  char* forward = std::strrchr(BaseDirectory, '/');
  // A path may mix both separators, so the cut is at the later one.
  char* last = back > forward ? back : forward;
  if (last) *last = 0;
  return 1;
}

const char* EffectiveBaseDir() { return OverrideDirs[OD_BASE] ? OverrideDirs[OD_BASE] : BaseDirectory; }

int32_t FormatDefaultDir(int32_t index, char* buffer, uint32_t size) {
  if (index < 0 || index >= 5 || size == 0) return 0;
  int n = std::snprintf(buffer, size, "%s%c%s", EffectiveBaseDir(), kSeparator, DefaultSubdirNames[index]);
  // snprintf returns the length the full text needs, so n equal to size already means a lost
  // character. The buffer is emptied so that a cut path can't name another folder.
  if (n < 0 || uint32_t(n) >= size) {
    buffer[0] = 0;
    return 0;
  }
  return 1;
}

void CreateDefaultDirectories() {
  // Holds the longest BaseDirectory (2047), a separator, the longest name (6) and the terminator.
  // If a longer "odbase" does not fit, FormatDefaultDir returns 0 and that kind is skipped.
  char path[kBaseDirectorySize + 16];
  for (int32_t i = 0; i < 5; i++)
    if (!OverrideDirs[i] && FormatDefaultDir(i, path, sizeof(path))) MakeDir(path);
}

void RemoveDefaultDirectories() {
  char path[kBaseDirectorySize + 16];
  for (int32_t i = 0; i < 5; i++)
    if (!OverrideDirs[i] && FormatDefaultDir(i, path, sizeof(path))) RemoveDir(path);
}

void ApplyDirectories() {
  SetSnapshotNaming(EmuOptions & EOPT_SNAPSHOT_GAME_NAME);
  // Unset overrides are passed as null, so one cleared since the last call reaches the core too.
  for (int32_t i = 0; i < kOverrideKeyCount; i++) SetOverrideDir(kCoreOverrideIndex[i], OverrideDirs[i]);
  SetBaseDir(EffectiveBaseDir());
}
