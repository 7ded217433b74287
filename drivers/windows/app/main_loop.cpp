// The main loop: one emulated frame per pass while a game is loaded, a message pump and a
// 50 ms sleep per pass without one; the devices opened at start and released at exit.
#include "drivers/windows/app/main_loop.h"

#include "core/apu/wave_log.h"
#include "core/input/input.h"
#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/frame_update.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/app/pacing.h"
#include "drivers/windows/input/input.h"
#include "drivers/windows/sound/sound.h"
#include "drivers/windows/tool_windows/memview.h"
#include "drivers/windows/tool_windows/memwatch.h"
#include "drivers/windows/video/video.h"

int32_t PausedPasses;
int32_t DisplayChanged;

namespace {

constexpr int32_t kPausedPassesPerSilence = 8;

int32_t SoundPaced() {
  return !(SoundOptions & SOPT_OLD_UPDATE) && SoundEnabled && ((RunFlags & RUN_TURBO) || EmulationSpeed > 63);
}

void PausedPass() {
  if (PausedPasses == 0) {
    RefreshMemWatch();
  }
  PausedPasses += 1;
  if (PausedPasses > kPausedPassesPerSilence) {
    ZELVD_SilenceSound();
    PausedPasses = 0;
  }
  if (IsBotInputEnabled()) {
    if (PausedPasses == 1) Sleep(0);
  } else {
    Sleep(SoundPaced() ? 5 : 1);
  }
}

}  // namespace

void InstallFrameUpdateHooks() {
  FrameUpdate.soundFreeSamples = SoundFreeSamples;
  FrameUpdate.writeSoundSamples = WriteSoundSamples;
  FrameUpdate.throttleFrame = ThrottleFrame;
  FrameUpdate.blitFrame = ZELVD_BlitFrame;
  FrameUpdate.refreshMemWatch = RefreshMemWatch;
  FrameUpdate.processWindowEvents = ZELVD_ProcessWindowEvents;
  FrameUpdate.updateInputs = UpdateInputs;
  FrameUpdate.isPaused = IsPaused;
  FrameUpdate.isBotInputEnabled = IsBotInputEnabled;
}

int32_t InitDevices() {
  if (SoundEnabled) SoundEnabled = InitSound();
  // Full screen may be refused (no such display mode): the window is the fallback.
  if (!SetVideoMode(FullScreen) && FullScreen) SetVideoMode(0);
  InitInputDevices();
  return 1;
}

void ShutdownFrontEnd(int32_t writeConfig) {
  if (writeConfig && ConfigPath[0]) SaveConfig(ConfigPath);
  ShutdownInput();
  ShutdownVideo();
  if (SoundEnabled) ShutdownSound();
  EndSoundLogging();
  DestroyMainWindow();
}

void ProcessWindowEvents() {
  if (DisplayChanged && !FullScreen && !VideoModeChanging && !WindowInactive) {
    SetVideoMode(0);
    DisplayChanged = 0;
  }
  PumpMessages();
  RefreshMemView();
  if (!(EmuOptions & EOPT_RUN_IN_BACKGROUND)) {
    // Paused while another window is active; an exit asked for meanwhile ends the wait.
    while (WindowInactive && !ExitRequested) {
      ZELVD_SilenceSound();
      Sleep(75);
      PumpMessages();
    }
  }
}

void RunMainLoop() {
  do {
    ZELVD_ProcessWindowEvents();
    const bool ran = LoadedGame != nullptr;
    while (LoadedGame) {
      uint8_t* frame = nullptr;
      int32_t* sound = nullptr;
      int32_t count = 0;
      EmulateOneFrame(&frame, &sound, &count, 0);
      LastFrame = frame;
      UpdateFrame(frame, sound, count);
      if (IsPaused())
        PausedPass();
      else
        PausedPasses = 0;
      // Starting a movie reloads the game inside the core, and a failed reload leaves none:
      // follow the core's record rather than keep a stale one.
      LoadedGame = CurrentGame;
    }
    if (ran) {
      // The game has gone (closed, or the exit closed it): the window goes black.
      LastFrame = nullptr;
      if (MainWindow) RedrawWindow(MainWindow, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
      ZELVD_SilenceSound();
    }
    if (!ExitRequested) Sleep(50);
  } while (!ExitRequested);
}
