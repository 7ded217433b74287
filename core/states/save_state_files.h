// Replacing a user's file only with a finished one, and removing files the core made. The
// core writes paths with backslashes; on other systems (the native test builds) they stand
// for '/'.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

// Puts the finished temporary file in place of path in one step (the old file stays whole
// until then). 1 on success; on failure the temporary file is still there.
int32_t ReplaceFileWithTemporary(const char* temporary, const char* path);
// Writes the file at path through a temporary file beside it ("path.tmp", opened with mode):
// write fills the open file and says whether all went well; the temporary file is flushed,
// closed and put in place of path only then. On any failure the temporary file is removed
// and the old file stays as it was. 1 on success, 0 when writing or replacing failed, -1
// when the temporary file could not be made (a null path included).
int32_t WriteFileReplacing(const char* path, const char* mode, const std::function<bool(FILE*)>& write);
// Removes a file; 1 when it was removed.
int32_t RemoveCoreFile(const char* path);
