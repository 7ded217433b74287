// The base directory, the default sub-directories of each kind of per-game file, and the
// directory creation that opening a file for writing does first.
#pragma once

#include <cstdint>

constexpr uint32_t kBaseDirectorySize = 2048;
extern char BaseDirectory[kBaseDirectorySize];  // the executable's directory, no trailing separator

// Default sub-directory names by override key ("odcheats" .. "odsnaps").
extern const char* const DefaultSubdirNames[5];

// Creates the directory of each prefix before a separator of path (backslashes first,
// forward slashes once none is left; runs of separators skipped). Errors are ignored;
// prefixes longer than the system's path limit are skipped.
void MakePathDirs(const char* path);
// Sets BaseDirectory from the executable's path: everything from the last separator removed.
// 0 (BaseDirectory left empty) when the path is empty or longer than 2,047 characters.
int32_t SetBaseDirFromPath(const char* exePath);
// The directory that holds the default sub-directories: "odbase" when set, else BaseDirectory.
const char* EffectiveBaseDir();
// Formats "<base>\<name>" of override key index 0-4 into buffer; 0 when it does not fit.
int32_t FormatDefaultDir(int32_t index, char* buffer, uint32_t size);
// For each kind whose override is unset, creates (or removes, when empty) its default
// sub-directory.
void CreateDefaultDirectories();
void RemoveDefaultDirectories();
// Hands the override directories, the base directory and the snapshot naming to the core.
void ApplyDirectories();
