// Replacing a user's file only with a finished one, and removing files the core made.
#include "core/states/save_state_files.h"

#include <cstdio>
#include <string>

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

int32_t RemoveCoreFile(const char* path) {
  if (!path) return 0;
#ifdef _WIN32
  return std::remove(path) == 0 ? 1 : 0;
#else
  return std::remove(ToHostPath(path).c_str()) == 0 ? 1 : 0;
#endif
}
