// Machine core: start-up, game load, one frame per call, messages.
#include "core/machine.h"

#include <cstdarg>
#include <cstdio>

#include "core/driver.h"

int32_t PalEmulation = 0;

void PrintMessage(const char* format, ...) {
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ZELVD_LogMessage(text);
}

void PrintError(const char* format, ...) {
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ZELVD_ShowErrorBox(text);
}
