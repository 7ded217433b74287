// "Record AVI...": the save dialog and the start of a recording.
#include "drivers/windows/video/avi.h"

// clang-format off
#include <commdlg.h>
// clang-format on

#include <cstdio>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/movie/movie.h"

// Proposes a file name, asks for the target in the save dialog and starts a new recording there;
// cancelling changes nothing in the recorder. While a movie plays, its path is reused with ".avi"
// in place of the extension, otherwise the game's base name is used.
void PromptRecordAvi() {
  char path[MAX_PATH] = {};
  if (IsMoviePlaying() && LastMoviePath[0]) {
    std::snprintf(path, sizeof(path), "%s", LastMoviePath);
    char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '\\');
    const char* forward = std::strrchr(path, '/');
    // A dot before the last separator belongs to a folder name: "C:\v1.0\run" is left whole.
    if (dot && (!slash || dot > slash) && (!forward || dot > forward)) *dot = '\0';
    size_t length = std::strlen(path);
    if (length + 4 < sizeof(path)) std::strcat(path, ".avi");
  } else {
    std::snprintf(path, sizeof(path), "%s.avi", GameBaseName);
  }
  ZELVD_SilenceSound();
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = MainWindow;
  ofn.lpstrTitle = "Save AVI as";
  ofn.lpstrFilter = "AVI Files (*.avi)\0*.avi\0";
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof(path);
  ofn.lpstrDefExt = "avi";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  if (!GetSaveFileNameA(&ofn)) return;
  // Zero marks a first part, which StartAviRecording announces.
  AviPartCount = 0;
  StartAviRecording(path);
}
