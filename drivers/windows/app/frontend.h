// State and services of the Windows front end shared by its files.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cstdio>

struct GameDescription;

extern HINSTANCE ModuleInstance;   // the executable's module
extern HWND MainWindow;            // null until the main window exists
extern HWND MessageLogWindow;      // the MESSAGELOG window, or null
extern int32_t ExitRequested;      // ends the main loop
extern GameDescription* LoadedGame;  // null while no game is loaded

constexpr uint32_t kConfigPathSize = 2048 + 16;
extern char ConfigPath[kConfigPathSize];  // "<base directory>\zelv98.cfg"

// What the driver's ZELVD_LogMessage, ZELVD_ShowErrorBox and ZELVD_OpenFile do
// (driver_entry.cpp): log the text; log it with a line end and show the topmost error box;
// open a file, creating the directories along its path first when it is opened for writing.
void LogMessageText(const char* text);
void ShowErrorBoxText(const char* text);
FILE* OpenFileMakingDirs(const char* path, const char* mode);

// Message log window (menu 401) and its refresh after each new line.
void ShowMessageLog();
void RefreshMessageLog();

// About box (menu 400) and the exit request (menu 130, closing the window).
void ShowAbout();
void RequestExit();

// Base directory from the executable's path (0 when that path does not fit, which stops
// start-up); thread priority from eoptions.
int32_t SetBaseDirFromExe();
void ApplyThreadPriority();
// Forms ConfigPath from the base directory; 0 when it does not fit.
int32_t FormatConfigPath();

// The configuration file with the netplay password kept protected for the current user.
void InstallConfigProtection();
void LoadConfig(const char* path);
int32_t SaveConfig(const char* path);

// Takes every queued message; 0 once an exit was requested.
int32_t PumpMessages();

// Silences the sound when a dialog enters a modal loop (menus, moving, sizing).
void SilenceOnModalMessage(UINT message);
