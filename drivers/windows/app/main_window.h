// The main window: its class, menu "ZELVMENU" and window procedure, the recent-file and
// recent-directory lists, the file dialogs, the window's size from the scale factors, the
// menu bar and the windowed / full-screen styles.
//
// For the other front-end files:
//   GetBlitDestRect, SetWindowStyleForMode and PlaceMainWindow serve the video output;
//   GetMouseFramePosition serves the input driver (light gun, paddle);
//   UpdateMenuChecks refreshes the check marks after a setting changed elsewhere;
//   SilenceOnModalMessage (drivers/windows/app/frontend.h) goes first in every dialog procedure.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

extern HMENU MainMenu;         // the loaded "ZELVMENU"
extern HMENU RecentFilesMenu;  // pop-up of the recent games (under item 102)
extern HMENU RecentDirsMenu;   // pop-up of the recent directories (built, never attached)
extern int32_t MenuHidden;     // menu bar hidden by the user
extern int32_t MouseClientX;   // last mouse position in the client area
extern int32_t MouseClientY;
extern int32_t MouseButtons;            // wParam of the last button message
extern int32_t AutofirePatternCommand;  // remembered menu ids for the check marks
extern int32_t AutofireOffsetCommand;

// Class "ZELVAR", the menu, the two recent pop-ups and the window "Zelvar"; 1, or 0 when the
// class cannot be registered or the window not created.
int32_t CreateMainWindow();
// Detaches and destroys the menu, destroys the window.
void DestroyMainWindow();
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Loads the game and keeps it in LoadedGame; settings, menus and window follow it. 1 when the
// game loaded. OpenGame lets the file name decide PAL ("(E)" and the like); OpenGameFile
// with guessPalFromName 0 keeps the PAL setting as it is (a "-pal" switch for its game).
int32_t OpenGame(const char* path);
int32_t OpenGameFile(const char* path, int32_t guessPalFromName);
// The game open dialog; initialDir null: "gfsdir", which the chosen directory then replaces.
void ChooseGameFile(HWND owner, const char* initialDir);
// Silences the sound and opens the game dialog (nothing calls it).
void PromptOpenGame();
// The state file dialogs (menu 110 / 111, and the commands "Save State As..." / "Load
// State From...").
void PromptSaveStateFile();
void PromptLoadStateFile();

// Moves path to the front of its list (a heap copy when new; the tenth entry drops out) and
// rebuilds the pop-up.
void AddRecentFile(const char* path);
void AddRecentDir(const char* path);
// Fills popup with "&%d. %s" items firstCommand + i, attaches it under parentItem of the File
// menu and greys that item while the list is empty.
void RebuildRecentMenu(HMENU popup, char* const* list, UINT parentItem, UINT firstCommand);

// Greys (0) or enables the items that need a game.
void EnableGameMenuItems(int32_t loaded);
// Check marks of every menu setting.
void UpdateMenuChecks();
// Menu 300 and "Hide Menu Toggle": hides or shows the menu bar (never in full screen; without
// a game only a hidden menu comes back).
void ToggleMenuBar();
// Runs one menu command as if chosen from the menu.
void RunMenuCommand(HWND window, UINT id);

// Full screen: remembers the position, drops the menu, pop-up style. Windowed: menu back
// unless hidden, overlapped style, not topmost.
void SetWindowStyleForMode(int32_t fullScreen);
// Sizes and shows the window for the scale factors (maximised when "ismaximized"); 1.
int32_t PlaceMainWindow();
// Outer window size for the scale factors, the drawn lines and the current style and menu.
void ComputeWindowSize(int32_t* width, int32_t* height);
// The picture's place on the screen: client origin and scaled size (whole client area when
// maximised). 0 when the client origin cannot be mapped.
int32_t GetBlitDestRect(RECT* rect);
// x, y in frame pixels and the button (1 left, 2 right, 0 other) of the mouse; untouched
// while a movie plays.
void GetMouseFramePosition(int32_t out[3]);
