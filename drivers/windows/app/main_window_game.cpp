// Opening a game: the core loads it, and the settings, menus and window follow it.
#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/app/pacing.h"
#include "drivers/windows/video/video.h"

int32_t OpenGame(const char* path) { return OpenGameFile(path, 1); }

int32_t OpenGameFile(const char* path, int32_t guessPalFromName) {
  LoadedGame = LoadGame(path, guessPalFromName);
  if (LoadedGame) {
    // The game may run as PAL whatever the setting said (its name or header decides).
    PalSetting = GetScanlineRange(nullptr, nullptr);
    UpdateMenuChecks();
    RefreshDrawnLines();
    PlaceMainWindow();
    AddRecentFile(path);
    UpdateFramePeriod();
    if ((EmuOptions & EOPT_HIDE_MENU) && !MenuHidden) ToggleMenuBar();
    if (EmuOptions & EOPT_FULLSCREEN_ON_LOAD) GoFullScreen();
  } else {
    ZELVD_SilenceSound();
  }
  ZELVD_ApplyInputDevices(LoadedGame);
  EnableGameMenuItems(LoadedGame != nullptr);
  return LoadedGame != nullptr;
}
