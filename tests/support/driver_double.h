// Native stand-in for the front end: records what the core reports and opens files inside
// a temporary base directory.
#pragma once

#include <string>
#include <vector>

namespace driver_double {

// Everything passed to ZELVD_LogMessage / ZELVD_ShowErrorBox since the last Reset().
extern std::vector<std::string> LogMessages;
extern std::vector<std::string> ErrorBoxes;

// A fresh directory, created on first use and removed at process exit.
const std::string& BaseDir();

// Forgets the recorded messages.
void Reset();

}  // namespace driver_double
