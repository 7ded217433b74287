// Replacing a user's file only with a finished one, and removing files the core made. The
// core writes paths with backslashes; on other systems (the native test builds) they stand
// for '/'.
#pragma once

#include <cstdint>

// Puts the finished temporary file in place of path in one step (the old file stays whole
// until then). 1 on success; on failure the temporary file is still there.
int32_t ReplaceFileWithTemporary(const char* temporary, const char* path);
// Removes a file; 1 when it was removed.
int32_t RemoveCoreFile(const char* path);
