// The hotkey dialogs of the Windows program: "Hotkeys" (MAPINPUT), the list of every command
// with its key combination, and "Enter New Input" (NEWINPUT), which captures one combination
// from the DirectInput keyboard, paced by a thread that ticks every 20 ms. The values and
// their texts are drivers/common/input/hotkeys.h.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

// Menu "Map Hotkeys...": the list dialog over MainWindow. Cancel (or a dialog that cannot be
// opened) puts back every value as it was before, changes made through captures included.
void ShowMapHotkeys();

// The capture dialog over parent: the captured value, 0 when cancelled (or the dialog could
// not be opened), -1 for "Clear". The pacing thread has ended when this returns.
int32_t CaptureHotkey(HWND parent);

// Pacing threads of the capture dialog still running (0 whenever no capture dialog is open).
int32_t HotkeyCaptureThreadsRunning();
