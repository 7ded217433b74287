// The program's file dialogs: the game open dialog (with the recent directories and
// "gfsdir") and the state file dialogs. Open dialogs ask for an existing file; save dialogs
// must not, or no new file could ever be named.
// <windows.h> (through frontend.h) before the dialog header.
// clang-format off
#include "drivers/windows/app/frontend.h"
#include <commdlg.h>
// clang-format on

#include <cstdlib>
#include <cstring>

#include "core/machine/driver.h"
#include "core/states/save_state.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/main_window.h"

namespace {

constexpr DWORD kOpenFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kSaveFlags = OFN_EXPLORER | OFN_HIDEREADONLY;
constexpr uint32_t kDialogPathSize = 256;

const char kGameFilter[] =
    "All usable files(*.nes,*.nsf,*.fds,*.unf,*.zip,*.gz)\0*.nes;*.nsf;*.fds;*.unf;*.zip;*.gz\0"
    "All non-compressed usable files(*.nes,*.nsf,*.fds,*.unf)\0*.nes;*.nsf;*.fds;*.unf\0"
    "All files (*.*)\0*.*\0";
const char kStateFilter[] = "Zelvar Save State(*.zl?)\0*.zl?\0";

void PrepareDialog(OPENFILENAMEA& dialog, HWND owner, const char* title, const char* filter, char* path) {
  std::memset(&dialog, 0, sizeof(dialog));
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.hInstance = ModuleInstance;
  dialog.lpstrTitle = title;
  dialog.lpstrFilter = filter;
  dialog.lpstrFile = path;
  dialog.nMaxFile = kDialogPathSize;
}

// A heap copy of the first length characters of text; null when out of memory.
char* CopyPrefix(const char* text, size_t length) {
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = 0;
  return copy;
}

}  // namespace

void ChooseGameFile(HWND owner, const char* initialDir) {
  char path[kDialogPathSize] = "";
  OPENFILENAMEA dialog;
  PrepareDialog(dialog, owner, "Zelvar Open File...", kGameFilter, path);
  dialog.Flags = kOpenFlags;
  dialog.lpstrInitialDir = initialDir ? initialDir : GameFileDir;
  if (!GetOpenFileNameA(&dialog)) return;
  // The directory is the path up to the file name.
  size_t dirLength = dialog.nFileOffset;
  if (dirLength > std::strlen(path)) dirLength = std::strlen(path);
  char* dir = CopyPrefix(path, dirLength);
  if (dir) {
    AddRecentDir(dir);
    if (!initialDir) {
      std::free(GameFileDir);
      GameFileDir = dir;
      dir = nullptr;
    }
    std::free(dir);
  }
  OpenGame(path);
}

void PromptOpenGame() {
  ZELVD_SilenceSound();
  ChooseGameFile(MainWindow, nullptr);
}

void PromptSaveStateFile() {
  ZELVD_SilenceSound();
  char path[kDialogPathSize] = "";
  OPENFILENAMEA dialog;
  PrepareDialog(dialog, MainWindow, "Save State As...", kStateFilter, path);
  dialog.Flags = kSaveFlags;
  if (GetSaveFileNameA(&dialog)) SaveState(path);
}

void PromptLoadStateFile() {
  ZELVD_SilenceSound();
  char path[kDialogPathSize] = "";
  OPENFILENAMEA dialog;
  PrepareDialog(dialog, MainWindow, "Load State From...", kStateFilter, path);
  dialog.Flags = kOpenFlags;
  if (GetOpenFileNameA(&dialog)) LoadState(path);
}
