// The recent games and recent directories: most recent first, ten of each, kept in the
// configuration file ("rfiles[n]", "rdirs[n]") and shown as numbered pop-up items.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/resources/resource.h"

namespace {

// Moves the entry equal to path to the front, or puts a copy of path there (the tenth entry
// drops out). A copy that cannot be made leaves the list as it was.
void AddToList(char** list, const char* path) {
  if (!path || !path[0]) return;
  int found = -1;
  for (int i = 0; i < kRecentCount; i++) {
    if (list[i] && std::strcmp(list[i], path) == 0) {
      found = i;
      break;
    }
  }
  char* entry;
  int last;
  if (found >= 0) {
    entry = list[found];
    last = found;
  } else {
    const size_t length = std::strlen(path);
    entry = static_cast<char*>(std::malloc(length + 1));
    if (!entry) return;
    std::memcpy(entry, path, length + 1);
    std::free(list[kRecentCount - 1]);
    last = kRecentCount - 1;
  }
  for (int i = last; i > 0; i--) list[i] = list[i - 1];
  list[0] = entry;
}

// Attaches popup under parentItem of the File menu (0 when there is no such item).
void AttachPopup(HMENU popup, UINT parentItem, int32_t empty) {
  if (!MainMenu) return;
  MENUITEMINFOA info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_SUBMENU;
  info.hSubMenu = popup;
  if (!SetMenuItemInfoA(MainMenu, parentItem, FALSE, &info)) return;
  EnableMenuItem(MainMenu, parentItem, MF_BYCOMMAND | (empty ? MF_GRAYED : MF_ENABLED));
}

}  // namespace

void RebuildRecentMenu(HMENU popup, char* const* list, UINT parentItem, UINT firstCommand) {
  if (!popup) return;
  AttachPopup(popup, parentItem, list[0] == nullptr);
  for (int i = 0; i < kRecentCount; i++) DeleteMenu(popup, firstCommand + i, MF_BYCOMMAND);
  UINT position = 0;
  for (int i = 0; i < kRecentCount; i++) {
    if (!list[i]) continue;
    // Long paths show their last 127 characters.
    const char* shown = list[i];
    const size_t length = std::strlen(shown);
    if (length > 127) shown += length - 127;
    char text[160];
    std::snprintf(text, sizeof(text), "&%d. %s", (i + 1) % 10, shown);
    InsertMenuA(popup, position++, MF_BYPOSITION | MF_STRING, firstCommand + i, text);
  }
  if (MainWindow) DrawMenuBar(MainWindow);
}

void AddRecentFile(const char* path) {
  AddToList(RecentFiles, path);
  RebuildRecentMenu(RecentFilesMenu, RecentFiles, IDM_RECENT, IDM_RECENT_FILE_FIRST);
}

void AddRecentDir(const char* path) {
  AddToList(RecentDirs, path);
  RebuildRecentMenu(RecentDirsMenu, RecentDirs, IDM_RECENT_DIRS, IDM_RECENT_DIR_FIRST);
}
