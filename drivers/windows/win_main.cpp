// The program's entry point: start-up, the main loop and shutdown.
#include "drivers/windows/frontend.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <cstdlib>

#include "core/driver.h"
#include "core/machine.h"
#include "core/ppu.h"
#include "core/sound.h"
#include "drivers/common/command_line.h"
#include "drivers/common/directories.h"
#include "drivers/common/message_log.h"
#include "drivers/common/settings.h"

static void ShutdownFrontEnd(int32_t writeConfig) {
  if (writeConfig && ConfigPath[0]) SaveConfig(ConfigPath);
  // PLACEHOLDER(input driver, video output, sound output, WAV log, main window): their
  // shutdown steps come with them.
}

int main(int argc, char** argv) {
  if (timeBeginPeriod(1) != TIMERR_NOERROR) AddLogLine("Error setting timer granularity to 1ms.", 1);
  InitCommonControls();
  if (!InitCore()) {
    // Without frame buffers nothing can run; the configuration is neither read nor written.
    timeEndPeriod(1);
    ShutdownCore();
    return 0;
  }
  // PLACEHOLDER(hotkeys): SetDefaultHotkeys() before the configuration is read.
  std::srand(GetTickCount());
  ModuleInstance = GetModuleHandleA(nullptr);
  SetBaseDirFromExe();
  if (FormatConfigPath()) LoadConfig(ConfigPath);
  const char* game = ParseCommandLine(argc, argv);

  PalSetting &= 1;
  GenieSetting &= 1;
  FullScreen &= 1;
  SoundEnabled &= 1;
  SetPalMode(PalSetting);
  SetGameGenieEnabled(GenieSetting);
  SetSoundVolume(SoundVolume);
  SetSoundQuality(SoundQuality);
  ZELVD_ApplyInputDevices(nullptr);
  CreateDefaultDirectories();
  ApplyDirectories();
  DisableSpriteLimit(EmuOptions & EOPT_NO_SPRITE_LIMIT);
  SetScanlineRanges(FirstLineNtsc, LastLineNtsc, FirstLinePal, LastLinePal);
  // PLACEHOLDER(video output): the drawn-line count and SetCustomPalette
  // (when eoptions asks for it) come with the video output.
  ApplyThreadPriority();
  if (!game) FullScreen = 0;

  // PLACEHOLDER(main window): until the main window, devices and timing exist the program
  // shows its message log and ends when that window is closed.
  if (game) {
    AddLogLine("Game named on the command line: ", 0);
    AddLogLine(game, 1);
  }
  ShowMessageLog();
  while (PumpMessages()) {
    if (!MessageLogWindow) RequestExit();
    if (!ExitRequested) Sleep(50);
  }

  ShutdownFrontEnd(1);
  timeEndPeriod(1);
  ShutdownCore();
  return 0;
}
