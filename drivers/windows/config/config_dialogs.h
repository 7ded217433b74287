// The configuration dialogs of the Config menu. PALCONFIG and SOUNDCONFIG are modeless
// windows without owner whose changes take effect at once (opening one again focuses it);
// VIDEOCONFIG, TIMINGCONFIG, GUICONFIG and DIRCONFIG are modal, owned by the main window,
// and apply their settings when closed (there is no Cancel). What is done with the values
// lives in drivers/common/settings/config_rules.h.
#pragma once

#include "drivers/windows/app/frontend.h"

extern HWND PaletteConfigWindow;  // the open PALCONFIG, or null
extern HWND SoundConfigWindow;    // the open SOUNDCONFIG, or null

void ShowPaletteConfig();      // menu 324
void ShowSoundConfig();        // menu 325
void ShowVideoConfig();        // menu 326: then the video options and the mode ("fs")
void ShowTimingConfig();       // menu 322: then the thread priority
void ShowGuiConfig();          // menu 327
void ShowDirectoriesConfig();  // menu 320

// The palette open dialog; 1 when a palette was read into "cpalette" and made the custom one.
int32_t LoadPaletteFile();
// The shell's folder browser (file-system folders only) titled title; the chosen path goes
// into buffer (MAX_PATH characters, emptied first). 1 when a folder was chosen; 0 when none
// was, or when the component library could not be initialised.
int32_t BrowseForFolder(HWND owner, const char* title, char* buffer);
// "%.6f" into a field; the field's first 7 characters scanned as a number (0 when none).
void FormatDialogNumber(HWND dialog, int control, double value);
double ReadDialogNumber(HWND dialog, int control);
// SOUNDCONFIG's check boxes and combo boxes from the settings.
void SetSoundControls(HWND dialog);

// The dialog procedures, for the menu and for tests that drive the real templates.
INT_PTR CALLBACK PaletteConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SoundConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK VideoConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK TimingConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK GuiConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK DirConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
