// "Record input" and the path routines both movie dialogs share.
#include "drivers/windows/movie/movie_dialogs.h"

#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/movie/movie.h"
#include "core/states/save_state.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/resources/resource.h"

namespace {

// Runs the "Record input" dialog and turns its choices into a recording, and holds the path
// routines the replay dialog also uses. The dialog procedure fills the controls from a
// RecordMovieRequest, rechecks the OK button whenever the file or the start point changes, and on
// OK writes the choices back into that request. StartRecordingFromRequest then loads a state file
// if one was chosen and starts the movie, and FreeRecordRequest releases the paths. The position
// of an entry in the start combo carries its meaning: three fixed entries first, then state files,
// and the browse entry last.
constexpr int kRecordPathChars = 260;  // what the file edit and the combo hand over
// Code recognises this entry by being last in the combo, not by comparing its text.
const char kBrowse[] = "Browse...";
// A filter is a list of label and pattern pairs, each ended by NUL, with an extra NUL closing the
// list; the literal's own terminator supplies that last one.
const char kMovieFilter[] = "Zelvar Movie File(*.zlm)\0*.zlm\0All files(*.*)\0*.*\0";
const char kStateFilter[] = "Zelvar Save State(*.zl?)\0*.zl?\0";

// The directory part of a search pattern or path (without the last separator).
void DirectoryOf(const char* path, char* out, size_t size) {
  // Only backslashes count here. "C:\zelvar\*.zl?" gives "C:\zelvar"; a path without a backslash,
  // or a directory too long for out, gives an empty string.
  const char* slash = std::strrchr(path, '\\');
  size_t length = slash ? size_t(slash - path) : 0;
  if (length >= size) length = 0;
  std::memcpy(out, path, length);
  out[length] = 0;
}

// The colon counts too, so a drive-relative name such as "C:run.zlm" is not taken for a bare file
// name.
int32_t HasDirectory(const char* text) { return std::strpbrk(text, "\\/:") != nullptr; }

// Relative paths are taken from the base directory, where the dialogs listed them.
char* FromBaseDirectory(const char* text) {
  // A colon means the text names its drive, so it is copied as it stands. Otherwise, with base
  // "C:\zelvar", ".\movies\a.zlm" loses its leading ".\" and becomes "C:\zelvar\movies\a.zlm".
  if (std::strchr(text, ':')) return CopyText(text);
  char* pattern = MakeFilePath(PATH_BASE_GLOB, 0, nullptr);
  if (!pattern) return nullptr;
  char base[kPathBufferSize];
  DirectoryOf(pattern, base, sizeof(base));
  FreeMemory(pattern);
  while (text[0] == '.' && (text[1] == '\\' || text[1] == '/')) text += 2;
  char* path = nullptr;
  FormatAlloc(&path, "%s\\%s", base, text);
  return path;
}

// A file that is missing (recording creates it) or that may be written.
int32_t CanWrite(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  // A failed query counts as missing, whatever the cause, so a 1 here does not promise that the
  // file can be created.
  if (attributes == INVALID_FILE_ATTRIBUTES) return 1;
  return !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

// The test for selection >= 0 matters while the combo is still empty: selection is then -1 and
// count - 1 is also -1, which would otherwise look like the browse entry.
int32_t ComboSelectionIsBrowse(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kRecordFromCombo);
  LRESULT selection = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  return selection >= 0 && selection == count - 1;
}

// Builds the path just as the OK handler does, so the button reflects the file that would really
// be written. The path is only needed for the check and is freed at once.
void UpdateRecordOk(HWND dialog) {
  char* path = GetRecordMoviePath(dialog);
  int32_t ok = path && CanWrite(path) && !ComboSelectionIsBrowse(dialog);
  std::free(path);
  EnableWindow(GetDlgItem(dialog, IDOK), ok);
}

// The order of adding is a contract: indexes 0, 1 and 2 go into recordFrom unchanged, and state
// files start at 3. A new fixed entry would shift them all.
void FillRecordFrom(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kRecordFromCombo);
  SendMessageA(combo, CB_ADDSTRING, 0, LPARAM("Start"));
  SendMessageA(combo, CB_ADDSTRING, 0, LPARAM("Reset"));
  SendMessageA(combo, CB_ADDSTRING, 0, LPARAM("Now"));
  char* pattern = MakeFilePath(PATH_STATE_GLOB, 0, nullptr);
  if (pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        // In a do-while loop, continue jumps to the condition, so FindNextFileA still moves on to
        // the next file.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) continue;
        size_t length = std::strlen(found.cFileName);
        // The length test comes first so that length - 4 cannot point before the name. Movie files
        // that match the state pattern are left out, as they are not states.
        if (length <= 3 || _stricmp(found.cFileName + length - 4, ".zlm") == 0) continue;
        SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(found.cFileName));
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    FreeMemory(pattern);
  }
  // Must be added after the states, since ComboSelectionIsBrowse and ControlPath both take the
  // last index for this entry.
  SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(kBrowse));
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

// The choice is only shown in the edit; the request gets its path later, when OK reads that edit.
// Cancelling leaves the old name in place.
void BrowseMovieFile(HWND dialog) {
  char path[MAX_PATH] = "";
  OPENFILENAMEA choice = {};
  choice.lStructSize = sizeof(choice);
  choice.hwndOwner = dialog;
  choice.lpstrFilter = kMovieFilter;
  choice.lpstrFile = path;
  choice.nMaxFile = sizeof(path);
  choice.lpstrDefExt = "zlm";
  choice.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  char* dir = MakeMovieDirPath(PATH_MOVIE);
  choice.lpstrInitialDir = dir;
  if (GetSaveFileNameA(&choice)) ShowRecordMovieName(dialog, path);
  // lpstrInitialDir points at this text, so it may only be freed once the file dialog has
  // returned.
  FreeMemory(dir);
  UpdateRecordOk(dialog);
}

void BrowseStateFile(HWND dialog) {
  char path[MAX_PATH] = "";
  OPENFILENAMEA choice = {};
  choice.lStructSize = sizeof(choice);
  choice.hwndOwner = dialog;
  choice.lpstrFilter = kStateFilter;
  choice.lpstrFile = path;
  choice.nMaxFile = sizeof(path);
  choice.lpstrDefExt = "zls";
  choice.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  HWND combo = GetDlgItem(dialog, kRecordFromCombo);
  if (GetOpenFileNameA(&choice)) {
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    // Inserting at count - 1 keeps the browse entry last: with 5 entries the path goes in at index
    // 4 and "Browse..." moves to 5. On cancel the browse entry stays selected, and the update
    // below disables OK.
    LRESULT at = SendMessageA(combo, CB_INSERTSTRING, WPARAM(count - 1), LPARAM(path));
    if (at >= 0) SendMessageA(combo, CB_SETCURSEL, WPARAM(at), 0);
  }
  UpdateRecordOk(dialog);
}

}  // namespace

// Text of a control as a path, bounded; null when empty or too long to be a path.
static char* ControlPath(HWND control, int32_t fromCombo) {
  char text[kRecordPathChars + 2] = "";
  if (fromCombo) {
    LRESULT selection = SendMessageA(control, CB_GETCURSEL, 0, 0);
    LRESULT count = SendMessageA(control, CB_GETCOUNT, 0, 0);
    if (selection < 0 || selection == count - 1) return nullptr;  // none, or "Browse..."
    LRESULT length = SendMessageA(control, CB_GETLBTEXTLEN, WPARAM(selection), 0);
    // CB_GETLBTEXT takes no buffer size, so the length has to be checked before the copy. At most
    // 259 characters pass, and an error result of -1 is refused as well.
    if (length <= 0 || length > kRecordPathChars - 1) return nullptr;
    SendMessageA(control, CB_GETLBTEXT, WPARAM(selection), LPARAM(text));
  } else {
    int length = GetWindowTextLengthA(control);
    // 260 characters and their NUL need 261 bytes, which fit the 262-byte buffer, so a text
    // accepted here is not cut.
    if (length <= 0 || length > kRecordPathChars) return nullptr;
    GetWindowTextA(control, text, sizeof(text));
  }
  return text[0] ? CopyText(text) : nullptr;
}

// The caller owns the returned path. Null means nothing usable is selected, the browse entry
// included.
char* GetReplayMoviePath(HWND dialog) {
  char* text = ControlPath(GetDlgItem(dialog, kReplayFileCombo), 1);
  if (!text) return nullptr;
  // Listed names are shortened against the base directory.
  char* path = FromBaseDirectory(text);
  std::free(text);
  return path;
}

char* GetRecordMoviePath(HWND dialog) {
  char* text = ControlPath(GetDlgItem(dialog, kRecordFileEdit), 0);
  if (!text) return nullptr;
  // A bare name is a file of the movie directory (ShowRecordMovieName shows those so).
  char* path = HasDirectory(text) ? FromBaseDirectory(text) : MakeMoviePath(PATH_MOVIE, text);
  std::free(text);
  return path;
}

// Call this only for indexes above 2. The fixed entries are not filtered out, so "Start" would
// come back as a file of that name in the state directory.
char* GetRecordStatePath(HWND dialog) {
  char* text = ControlPath(GetDlgItem(dialog, kRecordFromCombo), 1);
  if (!text) return nullptr;
  char* path = nullptr;
  // Entries added through the file dialog carry a full path; those found by FillRecordFrom are
  // bare names.
  if (HasDirectory(text)) {
    path = FromBaseDirectory(text);
  } else {
    // The listed states are the names found in the state directory.
    char* pattern = MakeFilePath(PATH_STATE_GLOB, 0, nullptr);
    if (pattern) {
      char dir[kPathBufferSize];
      DirectoryOf(pattern, dir, sizeof(dir));
      FormatAlloc(&path, "%s\\%s", dir, text);
      FreeMemory(pattern);
    }
  }
  std::free(text);
  return path;
}

void ShortenPath(char* out, const char* path, const char* base) {
  auto fold = [](char c) -> char {
    // Folding NUL to a separator lets the end of base match the separator in path. For base
    // "C:\zelvar" and path "C:\Zelvar\movies\a.zlm" both fold to a backslash at index 9, so the
    // rest starts at 10: "movies\a.zlm".
    if (c == '.' || c == '/' || c == 0) return '\\';
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  };
  size_t lastSeparator = 0;
  int32_t anySeparator = 0;
  for (size_t i = 0;; i++) {
    char a = fold(path[i]);
    char b = fold(base[i]);
    if (a != b) break;
    if (a == '\\') {
      lastSeparator = i;
      anySeparator = 1;
    }
    // Needed because a NUL can compare equal to a separator, and the loop would then run past the
    // end of the shorter string.
    if (!path[i] || !base[i]) break;
  }
  const char* rest = path;
  // When path ends at the matched position, nothing would be left to show, so the whole path is
  // kept.
  if (anySeparator && path[lastSeparator]) rest = path + lastSeparator + 1;
  // memmove allows out and path to be the same buffer.
  std::memmove(out, rest, std::strlen(rest) + 1);
}

void ShowRecordMovieName(HWND dialog, const char* path) {
  char* dir = MakeMovieDirPath(PATH_MOVIE);
  const char* shown = path;
  if (dir) {
    size_t length = std::strlen(dir);
    const char* name = path + length;
    // The prefix comparison must come first: only when it succeeds is path known to be long enough
    // for name to be read. Files in subdirectories keep their full path, because a bare name would
    // be read back as one directly in the movie directory.
    if (_strnicmp(path, dir, length) == 0 && (*name == '\\' || *name == '/') &&
        !std::strpbrk(name + 1, "\\/"))
      shown = name + 1;
    FreeMemory(dir);
  }
  SetDlgItemTextA(dialog, kRecordFileEdit, shown);
}

INT_PTR CALLBACK RecordInpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  // Null until WM_INITDIALOG has stored the pointer, so messages that arrive earlier must not use
  // it.
  auto* request = reinterpret_cast<RecordMovieRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      request = reinterpret_cast<RecordMovieRequest*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(request));
      // This limits typing only, not text set by the program, so ControlPath still checks the
      // length itself.
      SendDlgItemMessageA(dialog, kRecordFileEdit, EM_LIMITTEXT, kRecordPathChars, 0);
      SendDlgItemMessageW(dialog, kRecordAuthorEdit, EM_LIMITTEXT, kRecordAuthorChars - 1, 0);
      if (request && request->moviePath) {
        ShowRecordMovieName(dialog, request->moviePath);
        FreeMemory(request->moviePath);
        // Cleared so that after Cancel FreeRecordRequest does not free the default path a second
        // time.
        request->moviePath = nullptr;
      }
      FillRecordFrom(dialog);
      UpdateRecordOk(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kRecordBrowseButton:
          if (HIWORD(wParam) == BN_CLICKED) BrowseMovieFile(dialog);
          return TRUE;
        case kRecordFileEdit:
          if (HIWORD(wParam) == EN_CHANGE) UpdateRecordOk(dialog);
          return TRUE;
        case kRecordFromCombo:
          // The file dialog waits for the list to close on the browse entry. Reaching that entry
          // with the arrow keys in a closed list only sends CBN_SELCHANGE, which disables OK.
          if (HIWORD(wParam) == CBN_CLOSEUP && ComboSelectionIsBrowse(dialog)) {
            BrowseStateFile(dialog);
          } else if (HIWORD(wParam) == CBN_SELCHANGE) {
            if (SendDlgItemMessageA(dialog, kRecordFromCombo, CB_GETCURSEL, 0, 0) < 0)
              SendDlgItemMessageA(dialog, kRecordFromCombo, CB_SETCURSEL, 0, 0);
            UpdateRecordOk(dialog);
          }
          return TRUE;
        case IDOK: {
          if (!request) return TRUE;
          char* path = GetRecordMoviePath(dialog);
          if (!path) return TRUE;
          LRESULT selection = SendDlgItemMessageA(dialog, kRecordFromCombo, CB_GETCURSEL, 0, 0);
          request->recordFrom = selection < 0 ? 0 : int32_t(selection);
          request->moviePath = path;
          request->author[0] = 0;
          GetDlgItemTextW(dialog, kRecordAuthorEdit, request->author, kRecordAuthorChars);
          request->author[kRecordAuthorChars - 1] = 0;
          // All controls are read before EndDialog, and the state path only for entries past the
          // three fixed ones.
          request->statePath = request->recordFrom > 2 ? GetRecordStatePath(dialog) : nullptr;
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
      }
      break;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

int32_t StartRecordingFromRequest(const RecordMovieRequest* request) {
  if (!request || !request->moviePath) return 0;
  // The author holds at most 511 UTF-16 units, and each needs at most 3 UTF-8 bytes: 1533 bytes
  // and a NUL, well within 2048.
  char author[2048] = "";
  if (request->author[0] &&
      !WideCharToMultiByte(CP_UTF8, 0, request->author, -1, author, sizeof(author), nullptr, nullptr))
    author[0] = 0;
  // Also the start type for state files: once the state is loaded, "now" is that state. If loading
  // fails, the user is told and recording still begins from the current state.
  uint8_t start = MOVIE_START_NOW;
  if (request->recordFrom == 0) start = MOVIE_START_POWER;
  else if (request->recordFrom == 1) start = MOVIE_START_RESET;
  else if (request->recordFrom > 2 && request->statePath) {
    LoadState(request->statePath);
    if (StateLoadFailed) {
      char text[kPathBufferSize + 96];
      std::snprintf(text, sizeof(text),
                    "Failed to load save state \"%s\".\nRecording from current state instead...",
                    request->statePath);
      ZELVD_ShowErrorBox(text);
    }
  }
  return RecordMovie(request->moviePath, start, author);
}

// Works after OK, Cancel or a failed start, since freeing null does nothing; clearing the pointers
// makes a repeated call free nothing.
void FreeRecordRequest(RecordMovieRequest* request) {
  if (!request) return;
  std::free(request->moviePath);
  std::free(request->statePath);
  request->moviePath = nullptr;
  request->statePath = nullptr;
}
