// PNG screenshots of the frame buffer.
#include "core/png.h"

int32_t SnapshotCounter = 0;

int32_t SaveScreenshotPng() { return 0; }  // PLACEHOLDER(video output): being written.
