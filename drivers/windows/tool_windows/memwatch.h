// The memory watch "MEMWATCH": 24 rows of name, address and live value, saved to and loaded
// from ".txt" watch lists (the texts themselves are in drivers/common/tool_windows/memwatch.h).
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

extern HWND MemWatchWindow;  // null while closed

// Focuses the window when open, otherwise creates it from the rows' texts.
void ShowMemWatch();
// When open: every row's value from its address, read as the processor reads.
void RefreshMemWatch();
// The rows' texts from the controls into WatchAddressTexts / WatchNameTexts.
void CollectWatchTexts();
// The save and load file dialogs and the file itself.
void SaveMemWatchFile();
void LoadMemWatchFile();
// Keeps the texts and destroys the window.
void CloseMemWatch();
