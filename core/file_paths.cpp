// File names: the base and override directories, the split game path, and the one
// formatter every per-game path goes through.
#include "core/file_paths.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/helpers.h"

char GameDirectory[kPathBufferSize];
char GameBaseName[kPathBufferSize];
char GameExtension[kPathBufferSize];

static char BaseDir[kPathBufferSize];
static const char* OverrideDirs[kOverrideDirCount];

int32_t FormatAlloc(char** out, const char* format, ...) {
  *out = nullptr;
  char* text = static_cast<char*>(AllocateOrReport(kPathBufferSize));
  if (!text) return -1;
  va_list args;
  va_start(args, format);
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

void SetOverrideDir(int32_t index, const char* directory) {
  if (index < 0 || index >= kOverrideDirCount) return;
  OverrideDirs[index] = directory;
  // PLACEHOLDER(file paths): refresh the state and movie slot lists when a game is loaded.
}

int32_t SplitGamePath(const char* path) {
  (void)path;
  // PLACEHOLDER(file paths): not built yet.
  return 0;
}

char* MakeFilePath(int32_t kind, int32_t number, const char* extension) {
  (void)kind;
  (void)number;
  (void)extension;
  // PLACEHOLDER(file paths): not built yet.
  return nullptr;
}

char* MakeMovieDirPath(int32_t kind) {
  (void)kind;
  // PLACEHOLDER(file paths): not built yet.
  return nullptr;
}

char* MakeMoviePath(int32_t kind, const char* name) {
  (void)kind;
  (void)name;
  // PLACEHOLDER(file paths): not built yet.
  return nullptr;
}
