/*
 * Runs the standard open and save dialogs for the tool windows and remembers the chosen folder
 * through a pointer the caller keeps. Both entry points go through Ask, which changes that folder
 * only after a confirmed choice; saving then adds a missing extension.
 */
#include "drivers/windows/tool_windows/tool_file_dialog.h"

// clang-format off
#include "drivers/windows/app/frontend.h"
#include <commdlg.h>
// clang-format on

#include <cstdlib>
#include <cstring>

namespace {

// Room kept after a saved name for the extension added to it.
constexpr uint32_t kExtensionRoom = 8;

// Keeps the path up to the file name: "C:\lists\a.txt" has offset 9 and leaves "C:\lists\". The
// old string is freed, so *folder must be null or come from malloc.
void RememberFolder(const OPENFILENAMEA& ofn, char** folder) {
  if (ofn.nFileOffset >= 1024) return;
  char* copy = static_cast<char*>(std::malloc(ofn.nFileOffset + 1u));
  if (!copy) return;
  std::memcpy(copy, ofn.lpstrFile, ofn.nFileOffset);
  copy[ofn.nFileOffset] = '\0';
  std::free(*folder);
  *folder = copy;
}

bool Ask(bool save, HWND owner, const char* title, const char* filter, char** folder, char* path,
         uint32_t size) {
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrTitle = title;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = path;
  // A save dialog is told of a smaller buffer, so the extension still fits afterwards.
  ofn.nMaxFile = save ? size - kExtensionRoom : size;
  ofn.lpstrInitialDir = *folder;
  ofn.Flags = (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST) | OFN_HIDEREADONLY;
  if (!(save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn))) return false;
  RememberFolder(ofn, folder);
  return true;
}

}  // namespace

bool AskToolFileToSave(HWND owner, const char* title, const char* filter, const char* extension,
                       char** folder, char* path, uint32_t size) {
  if (!Ask(true, owner, title, filter, folder, path, size)) return false;
  size_t length = std::strlen(path);
  // Only a dot four characters from the end counts as an extension: "list" becomes "list.txt",
  // while "list.txt" stays.
  if ((length < 4 || path[length - 4] != '.') && length < size - kExtensionRoom) std::strcat(path, extension);
  return true;
}

bool AskToolFileToLoad(HWND owner, const char* title, const char* filter, char** folder, char* path,
                       uint32_t size) {
  return Ask(false, owner, title, filter, folder, path, size);
}
