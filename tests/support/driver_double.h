// Native stand-in for the front end: records what the core reports and opens files inside
// a temporary base directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace driver_double {

// Everything passed to ZELVD_LogMessage / ZELVD_ShowErrorBox since the last Reset().
extern std::vector<std::string> LogMessages;
extern std::vector<std::string> ErrorBoxes;

// AVI recording as the core sees it: while AviRecording is set, ZELVD_IsAviRecording says so
// and the audio handed to ZELVD_WriteAviAudio is appended to AviAudio (16-bit samples when
// SampleShift is set, else 8-bit).
extern bool AviRecording;
extern std::vector<uint8_t> AviAudio;
// While KeepAviFrame is set, the 65,536 bytes of each frame handed to ZELVD_WriteAviFrame
// replace AviFrame.
extern bool KeepAviFrame;
extern std::vector<uint8_t> AviFrame;
// What ZELVD_GetStatusIcon answers (the front end's "show the status icon" setting).
extern int StatusIcon;

// A fresh directory, created on first use and removed at process exit.
const std::string& BaseDir();

// Forgets the recorded messages and frames; the status icon is off again.
void Reset();

}  // namespace driver_double
