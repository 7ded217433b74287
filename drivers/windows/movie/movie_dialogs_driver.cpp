// The driver functions behind the movie dialogs and the PPU viewer (the Wine-run tests take
// these from the test double and drive the dialogs themselves).
#include "core/machine/driver.h"
#include "core/movie/movie.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/movie/movie_dialogs.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/ppu_viewer.h"

void ZELVD_PromptReplayMovie() {
  ZELVD_SilenceSound();
  DialogBoxParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_REPLAYINP), MainWindow, ReplayInpDialogProc, 0);
  char* path = ReplayDialogPath;
  ReplayDialogPath = nullptr;
  StartReplayFromDialog(path);
}

void ZELVD_PromptRecordMovie() {
  RecordMovieRequest request = {};
  request.moviePath = MakeMovieSlotPath(0);  // the game's unnumbered movie
  ZELVD_SilenceSound();
  INT_PTR result = DialogBoxParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_RECORDINP), MainWindow,
                                   RecordInpDialogProc, LPARAM(&request));
  if (result == 1) StartRecordingFromRequest(&request);
  FreeRecordRequest(&request);
}

void ZELVD_RefreshPpuView(int copyPatterns) { RefreshPpuView(copyPatterns); }
