// Start-up pieces, the main loop and the front end's shutdown.
#pragma once

#include <cstdint>

extern int32_t PausedPasses;    // loop passes spent paused since the last reset (0-8)
extern int32_t DisplayChanged;  // the desktop's display mode changed while windowed

// Sound (when "sound" is on; its result goes to "sound"), the video mode (falling back to
// windowed when full screen fails) and the input devices. 1.
int32_t InitDevices();
// Configuration written (unless writeConfig is 0), input, video and sound released, the WAV
// log ended, the main window destroyed.
void ShutdownFrontEnd(int32_t writeConfig);
// Emulates while a game is loaded, idles without one, until an exit is requested.
void RunMainLoop();
// What ZELVD_ProcessWindowEvents does: the display-mode change, the message pump, the memory
// viewer, and while the window is inactive (and not running in the background) the wait.
void ProcessWindowEvents();
// Hands the front end's functions to the frame update (drivers/common/video/frame_update.h).
void InstallFrameUpdateHooks();
