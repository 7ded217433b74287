// The program's entry point: start-up in its fixed order, the main loop, and shutdown.
// <windows.h> (through frontend.h) before the system headers that need it.
// clang-format off
#include "drivers/windows/app/frontend.h"
#include <commctrl.h>
#include <mmsystem.h>
// clang-format on

#include <cstdlib>
#include <cstring>

#include "core/apu/sound.h"
#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "core/ppu/palette.h"
#include "core/ppu/ppu.h"
#include "drivers/common/input/hotkeys.h"
#include "drivers/common/pacing/message_log.h"
#include "drivers/common/settings/command_line.h"
#include "drivers/common/settings/directories.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/app/main_loop.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/app/pacing.h"
#include "drivers/windows/input/input.h"

namespace {

// Exit codes: 0 after a normal exit; a start-up failure tells the caller so.
constexpr int kExitStartupFailed = 1;

// Settings the core takes from the front end (steps 10 to 15).
void HandSettingsToCore() {
  PalSetting &= 1;
  SetPalMode(PalSetting);
  GenieSetting &= 1;
  SetGameGenieEnabled(GenieSetting);
  FullScreen &= 1;
  SoundEnabled &= 1;
  SetSoundVolume(SoundVolume);
  SetSoundQuality(SoundQuality);
  MuteFrameAdvance = (SoundOptions & SOPT_MUTE_FRAME_ADVANCE) ? 1 : 0;
  ZELVD_ApplyInputDevices(nullptr);
  CreateDefaultDirectories();
  ApplyDirectories();
  DisableSpriteLimit(EmuOptions & EOPT_NO_SPRITE_LIMIT);
  SetScanlineRanges(FirstLineNtsc, LastLineNtsc, FirstLinePal, LastLinePal);
  RefreshDrawnLines();
  ApplyThreadPriority();
  if (EmuOptions & EOPT_CUSTOM_PALETTE) SetCustomPalette(CustomPaletteSetting);
}

// A "-pal" switch with its value names the PAL setting for the game on the same command
// line: that game's file name must not overrule it (names with "(E)" and the like otherwise
// choose PAL themselves).
int32_t PalSwitchGiven(int argc, char** argv) {
  for (int i = 1; i + 1 < argc - 1; i++)
    if (std::strcmp(argv[i], "-pal") == 0) return 1;
  return 0;
}

void Shutdown(int32_t writeConfig) {
  ShutdownFrontEnd(writeConfig);
  timeEndPeriod(1);
  ShutdownCore();
}

}  // namespace

int main(int argc, char** argv) {
  if (timeBeginPeriod(1) != TIMERR_NOERROR) AddLogLine("Error setting timer granularity to 1ms.", 1);
  InitCommonControls();
  if (!InitCore()) {
    // Without frame buffers nothing can run; the configuration is neither read nor written.
    Shutdown(0);
    return kExitStartupFailed;
  }
  // The configuration read next overrides the defaults key by key.
  SetDefaultHotkeys();
  std::srand(GetTickCount());
  ModuleInstance = GetModuleHandleA(nullptr);
  if (!SetBaseDirFromExe()) {
    // Without it the configuration and every saved file would land at the drive's root.
    ShowErrorBoxText(
        "The program's own path is too long (at most 2047 characters), so its folder cannot be "
        "used for the configuration and saved files.\nMove the program to a folder with a shorter "
        "path.");
    Shutdown(0);
    return kExitStartupFailed;
  }
  if (FormatConfigPath()) LoadConfig(ConfigPath);
  const char* game = ParseCommandLine(argc, argv);
  HandSettingsToCore();
  // Never start in full screen without a game.
  if (!game) FullScreen = 0;

  if (!CreateMainWindow()) {
    ShowErrorBoxText("Error creating the main window.");
    Shutdown(1);
    return kExitStartupFailed;
  }
  if (!CreateInputSystem()) {
    Shutdown(1);
    return kExitStartupFailed;
  }
  InitDevices();
  InitClock();
  UpdateMenuChecks();
  InstallFrameUpdateHooks();

  if (game)
    OpenGameFile(game, !PalSwitchGiven(argc, argv));
  else if (EmuOptions & EOPT_OPEN_DIALOG_AT_START)
    ChooseGameFile(MainWindow, nullptr);

  RunMainLoop();

  Shutdown(1);
  return 0;
}
