// "Replay input": the movies that fit the loaded game, their information and the playback
// choices.
#include "drivers/windows/movie/movie_dialogs.h"

#include <commdlg.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/loaders/md5.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/states/save_state.h"
#include "drivers/common/pacing/pacing.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"

// Fills and runs the dialog that picks a movie to play, then starts the playback. Opening it scans
// the movie and base directories for movies of the loaded game, and each change of selection
// reloads the information fields, which also decide whether OK is enabled. Accepting stores the
// choices in globals and a heap path. StartReplayFromDialog takes that path once the dialog has
// closed, passes the choices to PlayMovie and refreshes window, menus and timing. The code relies
// on "Browse..." being the last combo entry, and on the label mode and MD5 flag matching what the
// controls show.
int32_t ReplayReadOnly = 0;
// Stays 0 when the stop box is not ticked; AcceptReplay writes it just before the dialog ends.
uint32_t ReplayStopFrame = 0;
char* ReplayDialogPath = nullptr;
int32_t ReplayLabelMode = 3;

namespace {

const char kBrowse[] = "Browse...";
const char kZeroMd5[] = "00000000000000000000000000000000";
// Pairs of label and pattern, each ended by a NUL. The literal's own terminator after the last
// "\0" gives the empty string that ends the list.
const char kReplayFilter[] =
    "Supported Movie Files (*.zlm|*.fmv|*.nmv|*.vmv)\0*.zlm;*.fmv;*.nmv;*.vmv\0"
    "ZELV Movie Files (*.zlm)\0*.zlm\0Famtasia Movie Files (*.fmv)\0*.fmv\0"
    "Nintendulator Movie Files (*.nmv)\0*.nmv\0VirtuaNES Movie Files (*.vmv)\0*.vmv\0"
    "All files(*.*)\0*.*\0";

// Set at the end of RefreshReplayInfo and read when the current MD5 is painted: nonzero draws it
// in red.
int32_t MismatchedMd5 = 0;

const char* LoadedMd5() {
  static const uint8_t kNone[16] = {};
  return Md5ToHex(LoadedGame ? LoadedGame->md5 : kNone);
}

// A number typed into an edit: digits only, at most 10 of them and within 32 bits.
int32_t ReadNumber(HWND dialog, int id, uint32_t* value) {
  char text[16] = "";
  // Longer text is refused here, because GetDlgItemTextA would cut it to 15 characters and a wrong
  // number could pass.
  if (GetWindowTextLengthA(GetDlgItem(dialog, id)) >= int(sizeof(text))) return 0;
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  // strtoull would accept leading blanks and a sign, so "-1" must be stopped before it. Empty text
  // fails as well.
  if (!text[0] || std::strspn(text, "0123456789") != std::strlen(text)) return 0;
  errno = 0;
  unsigned long long number = std::strtoull(text, nullptr, 10);
  // 4294967295 passes and 4294967296 fails. On failure *value keeps what the caller put there,
  // which AcceptReplay uses for its defaults.
  if (errno || number > 0xFFFFFFFFull) return 0;
  *value = uint32_t(number);
  return 1;
}

// Compares names without their " (" tags, over the length of the shorter stem. With the game
// "Castle (U)", "castle 2 (E).zlm" matches on its first 6 characters regardless of case. "My
// Castle run.zlm" fails that test but matches the second one, which looks for "Castle" anywhere in
// the name and does respect case.
int32_t NameMatchesGame(const char* name) {
  const char* game = GameBaseName;
  auto stem = [](const char* text) {
    const char* tag = std::strstr(text, " (");
    return tag ? size_t(tag - text) : std::strlen(text);
  };
  size_t n = stem(name) < stem(game) ? stem(name) : stem(game);
  if (_strnicmp(name, game, n) == 0) return 1;
  char prefix[kPathBufferSize];
  if (n >= sizeof(prefix)) return 0;
  std::memcpy(prefix, game, n);
  prefix[n] = 0;
  return std::strstr(name, prefix) != nullptr;
}

int32_t IsMovieExtension(const char* name) {
  const char* dot = std::strrchr(name, '.');
  if (!dot) return 0;
  return !_stricmp(dot, ".zlm") || !_stricmp(dot, ".fmv") || !_stricmp(dot, ".vmv") ||
         !_stricmp(dot, ".nmv");
}

// Adds the movies matching one wildcard pattern to the combo. The search returns bare file names,
// so the directory part of the pattern is kept to build full paths for GetMovieInfo.
void ScanPattern(HWND combo, const char* pattern, const char* base) {
  char dir[kPathBufferSize];
  const char* slash = std::strrchr(pattern, '\\');
  size_t dirLength = slash ? size_t(slash - pattern) : 0;
  if (dirLength >= sizeof(dir)) return;
  std::memcpy(dir, pattern, dirLength);
  dir[dirLength] = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // Passing this test also guarantees that the name has a dot, which the extension check further
    // down uses without a null test.
    if (!IsMovieExtension(found.cFileName)) continue;
    char path[kPathBufferSize];
    if (std::snprintf(path, sizeof(path), "%s\\%s", dir, found.cFileName) >= int(sizeof(path)))
      continue;
    int32_t listed = -1;  // undecided: the name test decides
    const char* dot = std::strrchr(found.cFileName, '.');
    if (!_stricmp(dot, ".zlm")) {
      MovieInfo info = {};
      // A .zlm whose header can't be read is left out altogether. The other formats are not opened
      // here and go by name alone.
      if (!GetMovieInfo(path, &info)) continue;
      static const uint8_t kZero[16] = {};
      // The digests decide only when both the movie and the game have a nonzero one. Then a
      // renamed movie of this game is still listed, and a movie of another game is dropped even if
      // its name fits.
      int32_t movieSet = info.md5Valid && std::memcmp(info.romMd5, kZero, 16) != 0;
      int32_t gameSet = LoadedGame && std::memcmp(LoadedGame->md5, kZero, 16) != 0;
      if (movieSet && gameSet) listed = std::memcmp(info.romMd5, LoadedGame->md5, 16) == 0;
    }
    if (listed < 0) listed = NameMatchesGame(found.cFileName);
    if (!listed) continue;
    // Shortening in place is possible because the result never needs more room than the path
    // itself.
    ShortenPath(path, path, base);
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(path));
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

void ToBackslashes(char* path) {
  for (; *path; path++)
    if (*path == '/') *path = '\\';
}

void ListMovies(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kReplayFileCombo);
  char* movies = MakeFilePath(PATH_MOVIE_GLOB, 0, nullptr);
  char* bases = MakeFilePath(PATH_BASE_GLOB, 0, nullptr);
  char base[kPathBufferSize] = "";
  if (bases) {
    ToBackslashes(bases);
    const char* slash = std::strrchr(bases, '\\');
    size_t length = slash ? size_t(slash - bases) : 0;
    std::memcpy(base, bases, length);
    base[length] = 0;
  }
  // A global switch, set around both scans. The early returns in ScanPattern still lead back to
  // the reset below, so it can't stay on.
  StateValidationOff = 1;  // listing reads headers, not the embedded states
  if (movies) {
    ToBackslashes(movies);
    ScanPattern(combo, movies, base);
  }
  if (bases) {
    // The same directory twice would list every movie twice.
    const char* a = movies ? std::strrchr(movies, '\\') : nullptr;
    const char* b = std::strrchr(bases, '\\');
    // Compares the parts before the last backslash, ignoring case. "C:\nes\*.zlm" and "c:\NES\*.*"
    // both have it at index 6 and count as the same directory. If either path is missing, the base
    // directory is scanned.
    int32_t same = a && b && (a - movies) == (b - bases) && !_strnicmp(movies, bases, size_t(a - movies));
    if (!same) ScanPattern(combo, bases, base);
  }
  StateValidationOff = 0;
  FreeMemory(movies);
  FreeMemory(bases);
  LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  // The last movie is selected before "Browse..." is added, so the dialog opens on a movie if
  // there is one. Adding "Browse..." afterwards puts it at the end, where BrowseSelected looks for
  // it.
  if (count > 0) SendMessageA(combo, CB_SETCURSEL, WPARAM(count - 1), 0);
  SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(kBrowse));
}

// Values from 65 up are version numbers in decimal pairs: 9813 gives "ZELV 0.98.13", and 9810
// gives "ZELV 0.98.10 (quib)". 1 to 3 name other programs; for the rest the file extension gives a
// guess, marked with a question mark. The result is either out or a literal, so it must be used
// while out is alive.
const char* EmulatorName(uint32_t e, const char* path, char* out, size_t size) {
  if (e >= 65) {
    std::snprintf(out, size, "ZELV %u.%02u.%02u%s", e / 10000, (e / 100) % 100, e % 100,
                  e < 9813 ? " (quib)" : "");
    return out;
  }
  if (e == 1) return "Famtasia";
  if (e == 2) return "Nintendulator";
  if (e == 3) return "VirtuaNES";
  const char* dot = std::strrchr(path, '.');
  if (dot && !_stricmp(dot, ".fmv")) return "Famtasia? (unknown version)";
  if (dot && !_stricmp(dot, ".nmv")) return "Nintendulator? (unknown version)";
  if (dot && !_stricmp(dot, ".vmv")) return "VirtuaNES? (unknown version)";
  if (dot && !_stricmp(dot, ".zlm")) return "ZELV? (unknown version)";
  return "(unknown)";
}

void ShowMovieInfo(HWND dialog, const char* path, const MovieInfo& info, int32_t converted) {
  ShowReplayLabels(dialog, ReplayLabelModeFor(info, converted));
  char text[160];
  std::snprintf(text, sizeof(text), "%lu", (unsigned long)info.frameCount);
  SetDlgItemTextA(dialog, kReplayFramesText, text);
  // The stop frame starts out as the movie's full length, so ticking the box without typing gives
  // a valid number.
  SetDlgItemTextA(dialog, kReplayStopEdit, text);
  uint32_t f = GetScanlineRange(nullptr, nullptr) ? 50 : 60;
  // Adding half a second of frames rounds to the nearest second. At 60 frames per second, 3630
  // frames become 3660, shown as 00:01:01, while 3629 frames give 00:01:00.
  uint32_t t = info.frameCount + f / 2;
  std::snprintf(text, sizeof(text), "%02u:%02u:%02u", t / (3600 * f), (t / (60 * f)) % 60, (t / f) % 60);
  SetDlgItemTextA(dialog, kReplayLengthText, text);
  std::snprintf(text, sizeof(text), "%lu", (unsigned long)info.rerecordCount);
  SetDlgItemTextA(dialog, kReplayUndoText, text);
  if (!info.author || !info.author[0]) {
    SetDlgItemTextA(dialog, kReplayAuthorText, "(this movie has no author info)");
  } else {
    wchar_t wide[kRecordAuthorChars];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, info.author, -1, wide, kRecordAuthorChars))
      SetDlgItemTextW(dialog, kReplayAuthorText, wide);
  }
  HWND check = GetDlgItem(dialog, kReplayReadOnlyCheck);
  // A read-only movie forces the tick and greys the box. RefreshReplayInfo takes the greyed state
  // to mean that the tick is not the user's choice.
  EnableWindow(check, !info.readOnly);
  SendMessageA(check, BM_SETCHECK, (info.readOnly || ReplayReadOnly) ? BST_CHECKED : BST_UNCHECKED, 0);
  SetDlgItemTextA(dialog, kReplayRecordedFromText,
                  (info.flags & MOVIE_FROM_RESET) ? "Reset or Power-On" : "Savestate");
  if (info.version == 1) {
    SetDlgItemTextA(dialog, kReplayRomUsedText, "unknown");
    SetDlgItemTextA(dialog, kReplayRomMd5Text, "unknown");
    SetDlgItemTextA(dialog, kReplayEmulatorText, "ZELV 0.98.10 (quib)");
  } else {
    SetDlgItemTextA(dialog, kReplayRomUsedText, info.romName ? info.romName : "");
    SetDlgItemTextA(dialog, kReplayRomMd5Text, Md5ToHex(info.romMd5));
    SetDlgItemTextA(dialog, kReplayEmulatorText, EmulatorName(info.emulatorVersion, path, text, sizeof(text)));
  }
  SetDlgItemTextA(dialog, kReplayCurrentMd5Text, LoadedMd5());
  EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
}

// Clears the fields and blocks OK when no movie can be read. The sync edits are disabled only if
// there is no path at all.
void ShowNoMovie(HWND dialog, int32_t havePath) {
  if (!havePath) {
    EnableWindow(GetDlgItem(dialog, kReplaySyncEdit1), FALSE);
    EnableWindow(GetDlgItem(dialog, kReplaySyncEdit2), FALSE);
  }
  // Relies on the ids from kReplayLengthText to kReplayRomMd5Text being consecutive (300 to 305).
  for (int id = kReplayLengthText; id <= kReplayRomMd5Text; id++) SetDlgItemTextA(dialog, id, "");
  SetDlgItemTextA(dialog, kReplayRecordedFromText, "Nothing (invalid movie)");
  SetDlgItemTextA(dialog, kReplayEmulatorText, "");
  SetDlgItemTextA(dialog, kReplayCurrentMd5Text, LoadedMd5());
  SetDlgItemTextA(dialog, kReplayStopEdit, "");
  HWND check = GetDlgItem(dialog, kReplayReadOnlyCheck);
  EnableWindow(check, FALSE);
  SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
}

void RefreshReplayInfo(HWND dialog) {
  // Clears sync values left from an earlier replay; AcceptReplay sets them again from the edits.
  MovieSyncOffset = MovieSyncFrom = MovieSyncGiven = 0;
  HWND check = GetDlgItem(dialog, kReplayReadOnlyCheck);
  // Saves the user's tick before the new movie's information overwrites the box. A disabled box
  // holds a forced value and is skipped, so the choice survives a visit to a read-only movie.
  if (IsWindowEnabled(check)) ReplayReadOnly = SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
  char* path = GetReplayMoviePath(dialog);
  char converted[kPathBufferSize];
  // A result other than path itself means the movie was converted, which selects the offset labels
  // below. Both path and the converted buffer must therefore live until ShowMovieInfo returns.
  const char* moviePath = path ? ConvertForeignMovie(path, converted) : nullptr;
  char romName[256] = "";
  char author[kMovieAuthorMax + 1] = "";
  MovieInfo info = {};
  info.romName = romName;
  info.romNameSize = sizeof(romName);
  info.author = author;
  info.authorSize = sizeof(author);
  if (moviePath && GetMovieInfo(moviePath, &info)) {
    romName[sizeof(romName) - 1] = 0;
    author[sizeof(author) - 1] = 0;
    ShowMovieInfo(dialog, moviePath, info, moviePath != path);
  } else {
    ShowNoMovie(dialog, path != nullptr);
  }
  std::free(path);
  char shown[64] = "";
  char current[64] = "";
  GetDlgItemTextA(dialog, kReplayRomMd5Text, shown, sizeof(shown));
  GetDlgItemTextA(dialog, kReplayCurrentMd5Text, current, sizeof(current));
  // Read back from the controls, so it works after either outcome above. An empty, "unknown" or
  // all-zero movie MD5 says nothing about the game and doesn't count as a mismatch.
  MismatchedMd5 = shown[0] && std::strcmp(shown, "unknown") && std::strcmp(shown, kZeroMd5) &&
                  std::strcmp(shown, current);
  // The field's text was set before the flag was known, so it is painted again in the right
  // colour.
  InvalidateRect(GetDlgItem(dialog, kReplayCurrentMd5Text), nullptr, TRUE);
}

void BrowseReplayFile(HWND dialog) {
  char path[MAX_PATH] = "";
  OPENFILENAMEA choice = {};
  choice.lStructSize = sizeof(choice);
  choice.hwndOwner = dialog;
  choice.lpstrTitle = "Replay Movie from File";
  choice.lpstrFilter = kReplayFilter;
  choice.lpstrFile = path;
  choice.nMaxFile = sizeof(path);
  choice.lpstrDefExt = "zlm";
  choice.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  char* dir = MakeMovieDirPath(PATH_MOVIE);
  choice.lpstrInitialDir = dir;
  int32_t chosen = GetOpenFileNameA(&choice);
  FreeMemory(dir);
  // After a cancel "Browse..." stays selected, and OK opens the file chooser again.
  if (!chosen) return;
  char* bases = MakeFilePath(PATH_BASE_GLOB, 0, nullptr);
  if (bases) {
    ToBackslashes(bases);
    char* slash = std::strrchr(bases, '\\');
    if (slash) *slash = 0;
    ShortenPath(path, path, bases);
    FreeMemory(bases);
  }
  HWND combo = GetDlgItem(dialog, kReplayFileCombo);
  LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(path));
  if (at < 0) {
    LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    // Inserts before "Browse..." to keep that entry last: with 3 movies the count is 4, the new
    // path goes to index 3 and "Browse..." moves to 4. A path already listed is selected instead
    // of added twice.
    at = SendMessageA(combo, CB_INSERTSTRING, WPARAM(count - 1), LPARAM(path));
  }
  if (at >= 0) SendMessageA(combo, CB_SETCURSEL, WPARAM(at), 0);
  RefreshReplayInfo(dialog);
}

int32_t BrowseSelected(HWND dialog) {
  HWND combo = GetDlgItem(dialog, kReplayFileCombo);
  LRESULT selection = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  return selection >= 0 && selection == SendMessageA(combo, CB_GETCOUNT, 0, 0) - 1;
}

// OK on "Browse..." opens the chooser and keeps the dialog up. Otherwise the stop frame is checked
// first, before any global changes or the path is allocated, so a bad number leaves everything as
// it was.
void AcceptReplay(HWND dialog) {
  if (BrowseSelected(dialog)) {
    BrowseReplayFile(dialog);
    return;
  }
  uint32_t stop = 0;
  if (IsDlgButtonChecked(dialog, kReplayStopCheck) == BST_CHECKED && !ReadNumber(dialog, kReplayStopEdit, &stop)) {
    ZELVD_ShowErrorBox("The stop frame must be a whole number of frames.");
    return;
  }
  char* path = GetReplayMoviePath(dialog);
  if (!path) return;
  ReplayReadOnly = IsDlgButtonChecked(dialog, kReplayReadOnlyCheck) == BST_CHECKED;
  ReplayStopFrame = stop;
  uint32_t offset = 0, from = 0;
  // Empty or invalid sync text leaves 0, without an error message.
  ReadNumber(dialog, kReplaySyncEdit1, &offset);
  ReadNumber(dialog, kReplaySyncEdit2, &from);
  // Keeps 31 bits so the signed value can't turn negative: 4294967295 becomes 2147483647.
  MovieSyncOffset = int32_t(offset & 0x7FFFFFFF);
  MovieSyncFrom = int32_t(from & 0x7FFFFFFF);
  MovieSyncGiven = 1;
  std::free(ReplayDialogPath);
  // The global now owns the heap path; whoever takes it frees it.
  ReplayDialogPath = path;
  EndDialog(dialog, 1);
}

}  // namespace

int32_t ReplayLabelModeFor(const MovieInfo& info, int32_t converted) {
  if (converted) return 0;
  // An old recorder's movie whose state lacks the sound section: the numbers stand in for it.
  if (!(info.flags & MOVIE_THIS_RECORDER) && info.soundSectionMissing) return 1;
  return 2;
}

void ShowReplayLabels(HWND dialog, int32_t mode) {
  // Mode 3 only marks that no texts have been set yet and can't be shown.
  if (mode < 0 || mode > 2) return;
  if (mode != ReplayLabelMode) {
    static const char* const kTexts[3][4] = {
        {"2", "0", "Offset:", "from"}, {"8", "0", "Missing data: acc=", "bc="}, {"", "", "", ""}};
    SetDlgItemTextA(dialog, kReplaySyncEdit1, kTexts[mode][0]);
    SetDlgItemTextA(dialog, kReplaySyncEdit2, kTexts[mode][1]);
    SetDlgItemTextA(dialog, kReplaySyncLabel1, kTexts[mode][2]);
    SetDlgItemTextA(dialog, kReplaySyncLabel2, kTexts[mode][3]);
    ReplayLabelMode = mode;
  }
  // Done even when the mode is unchanged, because ShowNoMovie may have disabled the edits without
  // touching the mode.
  EnableWindow(GetDlgItem(dialog, kReplaySyncEdit1), mode < 2);
  EnableWindow(GetDlgItem(dialog, kReplaySyncEdit2), mode < 2);
}

INT_PTR CALLBACK ReplayInpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      // Drops a path nobody took, so that a cancelled dialog leaves null behind.
      std::free(ReplayDialogPath);
      ReplayDialogPath = nullptr;
      // Forces the first ShowReplayLabels call to write its texts, since the controls are new.
      ReplayLabelMode = 3;
      // Must come before RefreshReplayInfo, which copies the tick into ReplayReadOnly.
      CheckDlgButton(dialog, kReplayReadOnlyCheck, ReplayReadOnlyDefault ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dialog, kReplayStopCheck, BST_UNCHECKED);
      SendDlgItemMessageA(dialog, kReplayStopEdit, EM_LIMITTEXT, 10, 0);
      SendDlgItemMessageA(dialog, kReplaySyncEdit1, EM_LIMITTEXT, 10, 0);
      SendDlgItemMessageA(dialog, kReplaySyncEdit2, EM_LIMITTEXT, 10, 0);
      ListMovies(dialog);
      RefreshReplayInfo(dialog);
      SetFocus(GetDlgItem(dialog, kReplayFileCombo));
      return FALSE;  // the focus is set
    case WM_CTLCOLORSTATIC:
      if (GetDlgCtrlID(HWND(lParam)) == kReplayCurrentMd5Text) {
        HDC dc = HDC(wParam);
        SetTextColor(dc, MismatchedMd5 ? RGB(255, 0, 0) : RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        // For this message a dialog procedure returns the brush itself. The transparent text
        // background lets the dialog's face colour show through.
        return INT_PTR(GetSysColorBrush(COLOR_3DFACE));
      }
      break;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kReplayFileCombo:
          if (HIWORD(wParam) == CBN_SELCHANGE) RefreshReplayInfo(dialog);
          else if (HIWORD(wParam) == CBN_CLOSEUP && BrowseSelected(dialog)) AcceptReplay(dialog);
          return TRUE;
        case IDOK:
          AcceptReplay(dialog);
          return TRUE;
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

void StartReplayFromDialog(char* path) {
  // The path is null after a cancelled dialog, and nothing is changed.
  if (!path) return;
  int32_t started = PlayMovie(path, ReplayReadOnly, ReplayStopFrame);
  std::free(path);
  // The movie may have reloaded the game as PAL or NTSC.
  PalSetting = GetScanlineRange(nullptr, nullptr);
  UpdateMenuChecks();
  RefreshDrawnLines();
  if (MainWindow) PlaceMainWindow();
  UpdateFramePeriod();
  // Only a successful start changes the default tick of the next dialog. It takes the state the
  // movie is really played in, which may differ from the one asked for.
  if (started) ReplayReadOnlyDefault = MovieReadOnly;
}
