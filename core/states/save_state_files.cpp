// Replacing a user's file only with a finished one, and removing files the core made.
#include "core/states/save_state_files.h"

#include <cstdio>
#include <string>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"

#ifdef _WIN32
#include <windows.h>  // MoveFileExA replaces an existing file, which rename() does not there
#endif

#ifndef _WIN32
static std::string ToHostPath(const char* path) {
  std::string host(path);
  for (char& c : host)
    if (c == '\\') c = '/';
  return host;
}
#endif

int32_t ReplaceFileWithTemporary(const char* temporary, const char* path) {
  if (!temporary || !path) return 0;
#ifdef _WIN32
  return MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 1 : 0;
#else
  return std::rename(ToHostPath(temporary).c_str(), ToHostPath(path).c_str()) == 0 ? 1 : 0;
#endif
}

int32_t WriteFileReplacing(const char* path, const char* mode, const std::function<bool(FILE*)>& write) {
  char* temporary = nullptr;
  if (path) FormatAlloc(&temporary, "%s.tmp", path);
  FILE* file = temporary ? ZELVD_OpenFile(temporary, mode) : nullptr;
  if (!file) {
    FreeMemory(temporary);
    return -1;
  }
  bool ok = write(file);
  if (std::fflush(file) != 0 || std::ferror(file)) ok = false;
  if (std::fclose(file) != 0) ok = false;
  if (ok) ok = ReplaceFileWithTemporary(temporary, path) != 0;
  if (!ok) RemoveCoreFile(temporary);  // only the file made here is removed
  FreeMemory(temporary);
  return ok ? 1 : 0;
}

int32_t RemoveCoreFile(const char* path) {
  if (!path) return 0;
#ifdef _WIN32
  return std::remove(path) == 0 ? 1 : 0;
#else
  return std::remove(ToHostPath(path).c_str()) == 0 ? 1 : 0;
#endif
}
