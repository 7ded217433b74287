// PNG screenshots of the frame buffer.
#pragma once

#include <cstdint>

// The next snapshot number to try (0 at start); only grows.
extern int32_t SnapshotCounter;
// Highest snapshot number.
constexpr int32_t kLastSnapshotNumber = 99998;

// Writes the drawn lines of XBuf with the current palette as the first free snapshot
// number. The number + 1 on success, 0 on failure (nothing is left on disk then, and an
// existing file is never replaced).
int32_t SaveScreenshotPng();
