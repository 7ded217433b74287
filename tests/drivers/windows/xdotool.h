// Starts xdotool (a program of the X server's side, run by Wine as a Unix binary) without
// waiting for it: the test goes on reading the window or the keyboard while it types.
#pragma once

#include <windows.h>

#include <string>

inline bool StartXdotool(const std::string& arguments) {
  std::string line = "Z:\\usr\\bin\\xdotool " + arguments;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}
