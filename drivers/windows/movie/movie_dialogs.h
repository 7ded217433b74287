// "Replay input" and "Record input": the two modal dialogs that start movies. The dialog
// procedures and the work around them live in the program's objects (so the Wine-run tests
// can drive them); ZELVD_PromptReplayMovie / ZELVD_PromptRecordMovie wrap them.
#pragma once

#include <windows.h>

#include <cstdint>

struct MovieInfo;

// Control ids of IDD_REPLAYINP (numbers fixed by the templates in zelvar.rc).
constexpr int kReplayFileCombo = 200;
constexpr int kReplayReadOnlyCheck = 201;
constexpr int kReplayLengthText = 300;
constexpr int kReplayFramesText = 301;
constexpr int kReplayUndoText = 302;
constexpr int kReplayAuthorText = 303;
constexpr int kReplayRomUsedText = 304;
constexpr int kReplayRomMd5Text = 305;
constexpr int kReplayRecordedFromText = 306;
constexpr int kReplayEmulatorText = 307;
constexpr int kReplayCurrentMd5Text = 308;
constexpr int kReplaySyncEdit1 = 1000;
constexpr int kReplaySyncEdit2 = 1001;
constexpr int kReplayStopCheck = 1002;
constexpr int kReplayStopEdit = 1003;
constexpr int kReplaySyncLabel1 = 2000;
constexpr int kReplaySyncLabel2 = 2001;
// Control ids of IDD_RECORDINP.
constexpr int kRecordFileEdit = 200;
constexpr int kRecordBrowseButton = 201;
constexpr int kRecordAuthorEdit = 300;
constexpr int kRecordFromCombo = 301;

constexpr int kRecordAuthorChars = 512;

// What the record dialog hands back. Paths are heap copies (FreeRecordRequest frees them).
struct RecordMovieRequest {
  char* moviePath;
  int32_t recordFrom;  // 0 Start, 1 Reset, 2 Now, 3 and up a state file
  char* statePath;
  wchar_t author[kRecordAuthorChars];
};

extern int32_t ReplayReadOnly;
extern uint32_t ReplayStopFrame;
// Set when the replay dialog ends with OK (heap path, the taker frees it), else null.
extern char* ReplayDialogPath;

// The replay dialog's sync fields (edits 1000 and 1001 with labels 2000 and 2001) by label
// mode: 0 a movie just converted (conversion offsets), 1 an older recorder's movie without
// the sound data, 2 none; 3 (the dialog's start) means none shown yet.
extern int32_t ReplayLabelMode;
int32_t ReplayLabelModeFor(const MovieInfo& info, int32_t converted);
// Sets the mode's texts only when the mode changes, so numbers the user typed survive a
// refresh in the same mode; the edits are enabled in modes 0 and 1.
void ShowReplayLabels(HWND dialog, int32_t mode);

INT_PTR CALLBACK ReplayInpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// lParam of WM_INITDIALOG: the RecordMovieRequest, with moviePath the default path (shown
// and freed by the dialog).
INT_PTR CALLBACK RecordInpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

char* GetReplayMoviePath(HWND dialog);
char* GetRecordMoviePath(HWND dialog);
char* GetRecordStatePath(HWND dialog);
// out holds at least strlen(path) + 1 characters.
void ShortenPath(char* out, const char* path, const char* base);
void ShowRecordMovieName(HWND dialog, const char* path);

// After the replay dialog: plays the movie at path (freed here) and brings the window, menus
// and timing up to date.
void StartReplayFromDialog(char* path);
// After the record dialog's OK: loads the chosen state and starts recording. 1 when started.
int32_t StartRecordingFromRequest(const RecordMovieRequest* request);
void FreeRecordRequest(RecordMovieRequest* request);
