// Machine core: start-up, game load, one frame per call, messages.
#pragma once

#include <cstdint>

extern int32_t PalEmulation;  // 1 while the running system is PAL

// printf-style text to the message log; PrintError also shows it in the error box.
void PrintMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintError(const char* format, ...) __attribute__((format(printf, 1, 2)));
