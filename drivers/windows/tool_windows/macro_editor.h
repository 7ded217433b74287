// The macro editor "MACROEDIT": a modeless window without owner over the macros of
// drivers/common/tool_windows/macro_editor.h, opened by the main menu's "Macro Editor...".
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern HWND MacroEditorWindow;  // null while closed

// Focuses the window when open; otherwise empties every macro and slot record and creates it.
void ShowMacroEditor();
// The whole window from the editor state (the macro combo, fields, frame list).
void RefreshMacroEditor();
// Keeps the options, stops playback and recording, and destroys the window.
void CloseMacroEditor();
INT_PTR CALLBACK MacroEditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
