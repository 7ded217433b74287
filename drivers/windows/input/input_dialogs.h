// The input configuration dialogs: the device choice (INPUTCONFIG), one button grid per
// device kind, the capture of a binding (DWBDIALOG) and of a single key (DWBDIALOGSIMPLE).
// Every change applies at once to the bindings and device choices of drivers/common/settings/settings.h;
// there is no cancel.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

#include "drivers/common/settings/settings.h"

// The private message the capture loops turn key-down messages into: wParam = scan code,
// bit 7 set for an extended key.
constexpr UINT kCapturedKeyMessage = 1690;

// Menu "Input...": INPUTCONFIG, modal; then, with a game loaded, the chosen devices are
// attached to the core again.
void ShowInputConfig(HWND owner);
INT_PTR CALLBACK InputConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// One button-grid dialog (templateName), modal, titled title; button 300 + i captures
// bindings[i]. firstPad is the gamepad form's first pad number (1 or 2; its second group is
// pad firstPad + 2), 0 for the other forms.
void ShowDeviceButtonsDialog(HWND owner, const char* title, const char* templateName, InputBinding* bindings,
                             int32_t count, int32_t firstPad = 0);
INT_PTR CALLBACK DeviceButtonsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// DWBDIALOG over the disabled owner until it is closed: each key or joystick input adds an
// alternative to binding (the first replaces the old binding), up to four; pressing the same
// input twice in a row finishes. Closing without input keeps the binding.
void CaptureBinding(HWND owner, const char* title, InputBinding* binding);
INT_PTR CALLBACK DwbDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// DWBDIALOGSIMPLE over the disabled owner until a key goes down: its scan code (bit 7 for an
// extended key), or 0 for Escape or when the dialog was closed.
int CaptureSingleKey(HWND owner, const char* title);
