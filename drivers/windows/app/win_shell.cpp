// About box, the exit request, the base directory, thread priority, the message pump and
// opening files for the core.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "drivers/common/pacing/message_log.h"
#include "drivers/common/settings/directories.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"

HINSTANCE ModuleInstance;
HWND MainWindow;
int32_t ExitRequested;
GameDescription* LoadedGame;
char ConfigPath[kConfigPathSize];

void ShowAbout() {
  static const char text[] =
      "Zelvar 0.98.16\n"
      "\n"
      "https://zelvar.example.org/\n"
      "https://zelvar.example.org/download/\n"
      "\n"
      "Built at " __TIME__ "\n"
      "on " __DATE__ "\n"
      "Built with mingw-w64 gcc " __VERSION__;
  MessageBoxA(MainWindow, text, "About Zelvar", MB_OK);
}

// Set while the exit question is open: a second request (the window closed again, the
// menu item chosen from the box's owner) is ignored instead of opening a second box.
static int32_t ExitInProgress;

void RequestExit() {
  if (ExitRequested || ExitInProgress) return;
  ExitInProgress = 1;
  ZELVD_SilenceSound();
  if (GuiOptions & GOPT_CONFIRM_EXIT) {
    static const char* const questions[4] = {
        "Are you sure you want to leave?  I'll become lonely!",
        "If you exit, I'll... EAT YOUR MOUSE.",
        "You can never really exit, you know.",
        "E-x-i-t?",
    };
    int answer = MessageBoxA(MainWindow, questions[std::rand() & 3], "Exit Zelvar?", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) {
      ExitInProgress = 0;
      return;
    }
  }
  StopMovie();
  ZELVD_StopAviRecording();
  ExitRequested = 1;
  if (LoadedGame) {
    CloseGame();
    LoadedGame = nullptr;
  }
  ExitInProgress = 0;
}

int32_t SetBaseDirFromExe() {
  // One byte more than a base path may hold: a result that fills it was cut.
  char path[kBaseDirectorySize + 1];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (length == 0 || length >= sizeof(path) - 1) {
    BaseDirectory[0] = 0;
    return 0;
  }
  path[length] = 0;
  return SetBaseDirFromPath(path);
}

int32_t FormatConfigPath() {
  int n = std::snprintf(ConfigPath, sizeof(ConfigPath), "%s\\zelv98.cfg", BaseDirectory);
  if (n < 0 || size_t(n) >= sizeof(ConfigPath)) {
    ConfigPath[0] = 0;
    return 0;
  }
  return 1;
}

void ApplyThreadPriority() {
  if (EmuOptions & EOPT_HIGH_PRIORITY) {
    if (!SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST))
      AddLogLine("Error setting thread priority to THREAD_PRIORITY_HIGHEST.", 1);
  } else {
    if (!SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL))
      AddLogLine("Error setting thread priority to THREAD_PRIORITY_NORMAL.", 1);
  }
}

int32_t PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) continue;
    if (MessageLogWindow && IsDialogMessageA(MessageLogWindow, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return ExitRequested ? 0 : 1;
}

FILE* OpenFileMakingDirs(const char* path, const char* mode) {
  if (std::strchr(mode, 'w') || std::strchr(mode, '+')) MakePathDirs(path);
  return std::fopen(path, mode);
}

