// The movie dialogs under Wine, driven by messages to their controls: the record dialog
// records a movie to the typed file with the typed author from a reset; the replay dialog
// lists that movie for the game, shows its information, refuses a stop frame that is not a
// number and plays it with the chosen stop frame.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/cartridge/file_paths.h"
#include "core/loaders/md5.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/movie/movie_dialogs.h"
#include "drivers/windows/resources/resource.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

// Four tests exercise the record and replay dialogs, the sync fields and path shortening. The
// dialogs are created modeless and controls are set by sent messages, so a test needs no message
// loop and can check the result as soon as a call returns. The first two tests point the base
// directory at a temporary folder and load a game before opening a dialog, since the replay list
// is checked against both. Results come back through the request structure or through globals such
// as ReplayDialogPath and ReplayLabelMode, which outlive a dialog and carry over between tests.
std::string Text(HWND dialog, int id) {
  char text[512] = "";
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return text;
}

// CB_GETLBTEXT takes no buffer size, so an item must fit in 511 characters. An index past the end
// copies nothing and gives an empty string.
std::string ComboText(HWND dialog, int id, int item) {
  char text[512] = "";
  SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, WPARAM(item), LPARAM(text));
  return text;
}

// The message goes straight to the dialog procedure and would arrive even if the button were
// disabled, which is why the tests check IsWindowEnabled separately.
void Click(HWND dialog, int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

TEST(WindowsGuiMovieDialogs, RecordsAMovieAndReplaysItFromTheList) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  ModuleInstance = GetModuleHandleA(nullptr);
  char temp[MAX_PATH] = "";
  ASSERT_GT(GetTempPathA(sizeof(temp), temp), 0u);
  // GetTempPathA ends its result with a backslash, so the name is appended directly. The process
  // id keeps simultaneous runs out of each other's folders.
  std::string base = std::string(temp) + "zelvar_moviedlg_" + std::to_string(GetCurrentProcessId());
  std::string movieDir = base + "\\movie";
  CreateDirectoryA(base.c_str(), nullptr);
  CreateDirectoryA(movieDir.c_str(), nullptr);
  SetBaseDir(base.c_str());
  LoadedGame = rom_harness::Load(test_roms::FixturePath("e2e_pads.nes"));
  ASSERT_NE(LoadedGame, nullptr);
  rom_harness::RunFrames(2);

  // Record: a bare file name lands in the movie directory.
  RecordMovieRequest request = {};
  // The request's address travels as the init parameter, so the structure must outlive the dialog.
  HWND record = CreateDialogParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_RECORDINP), nullptr,
                                   RecordInpDialogProc, LPARAM(&request));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(ComboText(record, kRecordFromCombo, 0), "Start");
  SetDlgItemTextA(record, kRecordFileEdit, "");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(record, IDOK)));  // no file yet
  SetDlgItemTextA(record, kRecordFileEdit, "taken.zlm");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(record, IDOK)));
  // The wide call keeps the accented letter intact whatever the ANSI code page is; the author is
  // read back with a wide call for the same reason.
  SetDlgItemTextW(record, kRecordAuthorEdit, L"Zo\u00eb");
  // CB_SETCURSEL sends no CBN_SELCHANGE to the dialog, so the choice has to be read from the combo
  // when OK is clicked.
  SendDlgItemMessageA(record, kRecordFromCombo, CB_SETCURSEL, 1, 0);  // "Reset"
  Click(record, IDOK);
  DestroyWindow(record);
  std::string moviePath = movieDir + "\\taken.zlm";
  ASSERT_NE(request.moviePath, nullptr);
  EXPECT_STREQ(request.moviePath, moviePath.c_str());
  EXPECT_EQ(request.recordFrom, 1);
  ASSERT_EQ(StartRecordingFromRequest(&request), 1);
  // Freed only once recording has started from it; the later checks use the separate moviePath
  // string.
  FreeRecordRequest(&request);
  EXPECT_TRUE(IsMovieRecording());
  rom_harness::RunFrames(30);
  // Kept from the live recording to compare with the number the replay dialog reads from the file.
  uint32_t frames = GetMovieFrameCount();
  StopMovie();
  ASSERT_GT(frames, 0u);

  // Replay: the movie is listed (its MD5 is the game's) and described.
  HWND replay = CreateDialogParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_REPLAYINP), nullptr,
                                   ReplayInpDialogProc, 0);
  ASSERT_NE(replay, nullptr);
  // One recorded movie plus the browse entry; the per-process folder keeps other movies from
  // raising the count.
  ASSERT_EQ(SendDlgItemMessageA(replay, kReplayFileCombo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(ComboText(replay, kReplayFileCombo, 0), "movie\\taken.zlm");
  EXPECT_EQ(ComboText(replay, kReplayFileCombo, 1), "Browse...");
  EXPECT_EQ(SendDlgItemMessageA(replay, kReplayFileCombo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Text(replay, kReplayFramesText), std::to_string(frames));
  EXPECT_EQ(Text(replay, kReplayLengthText), "00:00:01");  // 30 frames round up to a second
  EXPECT_EQ(Text(replay, kReplayRecordedFromText), "Reset or Power-On");
  wchar_t author[32] = L"";
  GetDlgItemTextW(replay, kReplayAuthorText, author, 32);
  EXPECT_EQ(std::wstring(author), L"Zo\u00eb");
  EXPECT_EQ(Text(replay, kReplayRomMd5Text), Md5ToHex(LoadedGame->md5));
  EXPECT_EQ(Text(replay, kReplayCurrentMd5Text), Md5ToHex(LoadedGame->md5));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(replay, IDOK)));

  // A stop frame that is not a number keeps the dialog open.
  driver_double::Reset();
  CheckDlgButton(replay, kReplayStopCheck, BST_CHECKED);
  SetDlgItemTextA(replay, kReplayStopEdit, "12x");
  Click(replay, IDOK);
  // A null path means the click was refused. The same window then accepts the corrected number.
  EXPECT_EQ(ReplayDialogPath, nullptr);
  EXPECT_EQ(driver_double::ErrorBoxes.size(), 1u);
  SetDlgItemTextA(replay, kReplayStopEdit, "20");
  CheckDlgButton(replay, kReplayReadOnlyCheck, BST_CHECKED);
  Click(replay, IDOK);
  DestroyWindow(replay);
  ASSERT_NE(ReplayDialogPath, nullptr);
  EXPECT_EQ(ReplayStopFrame, 20u);
  EXPECT_EQ(ReplayReadOnly, 1);
  // The pointer is taken out of the global before use, so a later check cannot mistake it for a
  // new choice. It is compared before being handed over and not touched afterwards.
  char* path = ReplayDialogPath;
  ReplayDialogPath = nullptr;
  EXPECT_EQ(_stricmp(path, moviePath.c_str()), 0);
  StartReplayFromDialog(path);
  EXPECT_TRUE(IsMoviePlaying());
  EXPECT_EQ(ReplayReadOnlyDefault, MovieReadOnly);
  StopMovie();

  CloseGame();
  LoadedGame = nullptr;
  // RemoveDirectoryA removes only empty directories, so the file goes first, then the inner
  // folder, then the base.
  DeleteFileA(moviePath.c_str());
  RemoveDirectoryA(movieDir.c_str());
  RemoveDirectoryA(base.c_str());
}

// An older recorder's movie whose embedded state has no sound section: the replay dialog
// asks for the missing numbers (label mode 1).
TEST(WindowsGuiMovieDialogs, AMovieWithoutTheSoundSectionShowsTheMissingDataLabels) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  ModuleInstance = GetModuleHandleA(nullptr);
  char temp[MAX_PATH] = "";
  ASSERT_GT(GetTempPathA(sizeof(temp), temp), 0u);
  std::string base = std::string(temp) + "zelvar_nosound_" + std::to_string(GetCurrentProcessId());
  std::string movieDir = base + "\\movie";
  CreateDirectoryA(base.c_str(), nullptr);
  CreateDirectoryA(movieDir.c_str(), nullptr);
  SetBaseDir(base.c_str());
  LoadedGame = rom_harness::Load(test_roms::FixturePath("e2e_pads.nes"));
  ASSERT_NE(LoadedGame, nullptr);
  std::string moviePath = movieDir + "\\e2e_pads.zlm";
  // Recording from the current moment stores a machine state in the movie, which the edit below
  // needs.
  ASSERT_EQ(RecordMovie(moviePath.c_str(), MOVIE_START_NOW, nullptr), 1);
  rom_harness::RunFrames(10);
  StopMovie();

  // The file without section 5 of its state and without the current-recorder flag.
  std::vector<uint8_t> f;
  if (FILE* in = std::fopen(moviePath.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(in)) != EOF) f.push_back(uint8_t(c));
    std::fclose(in);
  }
  // Also stops the test when the file could not be opened, before the header offsets are read.
  ASSERT_GT(f.size(), 64u);
  uint32_t stateOffset = LoadLe32(&f[24]);
  uint32_t inputOffset = LoadLe32(&f[28]);
  // Copies everything up to the state and the state's own 16-byte header; the sections follow it.
  std::vector<uint8_t> out(f.begin(), f.begin() + stateOffset + 16);
  // A section is a one-byte id, a four-byte little-endian length and the body. With length 10 at
  // position 100, the next starts at 115. A remainder shorter than five bytes, such as padding,
  // ends the walk.
  for (size_t pos = stateOffset + 16; pos + 5 <= inputOffset;) {
    uint32_t length = LoadLe32(&f[pos + 1]);
    if (f[pos] != 5) out.insert(out.end(), f.begin() + long(pos), f.begin() + long(pos + 5 + length));
    pos += 5 + length;
  }
  // The size is stored before padding so that it counts section bytes only. With the state at 512
  // and 1501 bytes written, it is 973; padding then moves the input to 1504, the offset stored
  // next.
  StoreLe32(&out[stateOffset + 4], uint32_t(out.size() - stateOffset - 16));
  while (out.size() % 4) out.push_back(0);
  StoreLe32(&out[28], uint32_t(out.size()));
  out.insert(out.end(), f.begin() + inputOffset, f.end());
  // Both changes are needed: with this flag still set, a missing sound section gives mode 2, not
  // mode 1.
  out[8] &= uint8_t(~MOVIE_THIS_RECORDER);
  FILE* file = std::fopen(moviePath.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(out.data(), 1, out.size(), file), out.size());
  // Closing flushes the data before the dialog reads the file.
  std::fclose(file);

  HWND replay =
      CreateDialogParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_REPLAYINP), nullptr, ReplayInpDialogProc, 0);
  ASSERT_NE(replay, nullptr);
  EXPECT_EQ(ComboText(replay, kReplayFileCombo, 0), "movie\\e2e_pads.zlm");
  EXPECT_EQ(Text(replay, kReplaySyncLabel1), "Missing data: acc=");
  EXPECT_EQ(Text(replay, kReplaySyncLabel2), "bc=");
  EXPECT_EQ(Text(replay, kReplaySyncEdit1), "8");
  EXPECT_EQ(Text(replay, kReplaySyncEdit2), "0");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(replay, kReplaySyncEdit1)));
  DestroyWindow(replay);

  CloseGame();
  LoadedGame = nullptr;
  DeleteFileA(moviePath.c_str());
  RemoveDirectoryA(movieDir.c_str());
  RemoveDirectoryA(base.c_str());
}

// Stands in for the real replay procedure so that only ShowReplayLabels changes the fields.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The sync fields through a run of refreshes: each mode's texts appear when the mode changes
// and only then, so a number typed before a refresh in the same mode stays.
TEST(WindowsGuiMovieDialogs, SyncFieldsFollowTheLabelModeAndKeepTypedNumbers) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  ModuleInstance = GetModuleHandleA(nullptr);
  HWND replay = CreateDialogParamA(ModuleInstance, MAKEINTRESOURCEA(IDD_REPLAYINP), nullptr, PlainProc, 0);
  ASSERT_NE(replay, nullptr);
  struct Step {
    const char* name;
    int32_t mode;
    const char* typed;  // typed into edit 1000 before the refresh, or null
    const char* edit1;
    const char* edit2;
    const char* label1;
    const char* label2;
    bool enabled;
  };
  // Order matters, as each step starts from the fields the previous one left. The typed 5 survives
  // a second mode 0 refresh, then the change to mode 1 replaces it with 8.
  const Step steps[] = {
      {"just converted", 0, nullptr, "2", "0", "Offset:", "from", true},
      {"converted again keeps the typed offset", 0, "5", "5", "0", "Offset:", "from", true},
      {"missing sound data", 1, nullptr, "8", "0", "Missing data: acc=", "bc=", true},
      {"missing again keeps the typed number", 1, "12", "12", "0", "Missing data: acc=", "bc=", true},
      {"none", 2, nullptr, "", "", "", "", false},
      {"converted after none", 0, nullptr, "2", "0", "Offset:", "from", true},
  };
  // None of the steps uses 3, so the first refresh counts as a change and fills the fields,
  // whatever mode an earlier dialog left behind.
  ReplayLabelMode = 3;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.typed) SetDlgItemTextA(replay, kReplaySyncEdit1, step.typed);
    ShowReplayLabels(replay, step.mode);
    EXPECT_EQ(ReplayLabelMode, step.mode);
    EXPECT_EQ(Text(replay, kReplaySyncEdit1), step.edit1);
    EXPECT_EQ(Text(replay, kReplaySyncEdit2), step.edit2);
    EXPECT_EQ(Text(replay, kReplaySyncLabel1), step.label1);
    EXPECT_EQ(Text(replay, kReplaySyncLabel2), step.label2);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(replay, kReplaySyncEdit1)) != FALSE, step.enabled);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(replay, kReplaySyncEdit2)) != FALSE, step.enabled);
  }
  DestroyWindow(replay);

  // Which mode a movie's information asks for.
  struct ModeCase {
    int32_t converted;
    uint8_t flags;
    int32_t soundMissing;
    int32_t mode;
  };
  // Conversion wins over the other two values. Without it, mode 1 needs both a clear recorder flag
  // and a missing sound section; the other combinations give mode 2.
  const ModeCase modes[] = {
      {1, MOVIE_THIS_RECORDER, 0, 0}, {1, 0, 1, 0}, {0, 0, 1, 1},
      {0, MOVIE_THIS_RECORDER, 1, 2}, {0, 0, 0, 2},
  };
  for (const ModeCase& c : modes) {
    MovieInfo info = {};
    info.flags = c.flags;
    info.soundSectionMissing = c.soundMissing;
    EXPECT_EQ(ReplayLabelModeFor(info, c.converted), c.mode)
        << "converted " << c.converted << " flags " << int(c.flags) << " missing " << c.soundMissing;
  }
}

TEST(WindowsGuiMovieDialogs, ShortenPathKeepsThePartAfterTheBaseDirectory) {
  struct Case {
    const char* path;
    const char* base;
    const char* shortened;
  };
  // The match ignores case and treats both slashes alike. In the second case the nine characters
  // of the base and the separator are dropped, leaving "b.zlm"; a path outside the base comes back
  // whole.
  const Case cases[] = {
      {"C:\\Zelvar\\movie\\a.zlm", "C:\\Zelvar", "movie\\a.zlm"},
      {"c:/zelvar/b.zlm", "C:\\Zelvar", "b.zlm"},
      {"D:\\Other\\c.zlm", "C:\\Zelvar", "D:\\Other\\c.zlm"},
  };
  for (const Case& c : cases) {
    // ShortenPath is given no buffer size, so the buffer must hold the full path for the case
    // where nothing is cut.
    char out[64];
    ShortenPath(out, c.path, c.base);
    EXPECT_STREQ(out, c.shortened) << c.path;
  }
}

}  // namespace
#endif
