// "Log Sound As...": the save dialog that starts the core's WAV log, and its end.
// <windows.h> (through frontend.h) before the dialog header.
// clang-format off
#include "drivers/windows/app/frontend.h"
#include <commdlg.h>
// clang-format on

#include "core/apu/wave_log.h"
#include "drivers/windows/sound/sound.h"

int32_t PromptSoundLog() {
  EndWaveLog();
  SilenceSound();
  char path[256] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = MainWindow;
  dialog.hInstance = ModuleInstance;
  dialog.lpstrTitle = "Log Sound As...";
  dialog.lpstrFilter = "MS WAVE(*.wav)\0*.wav\0";
  dialog.lpstrFile = path;
  dialog.nMaxFile = sizeof(path);
  // A save dialog: the file is usually new, so it must not be required to exist.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
  if (!GetSaveFileNameA(&dialog)) return 0;
  return BeginWaveLog(path) ? 1 : 0;
}

void EndSoundLogging() { EndWaveLog(); }
