// The memory viewer "MEMVIEW": 256 bytes of the processor's address space as a hex table
// following the game, pokes, and raw dumps and loads.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

extern HWND MemViewWindow;  // null while closed
extern int32_t MemViewRow;  // first row shown (address / 16), 0-4095

// Focuses the window when open, otherwise creates it at row 0.
void OpenMemView();
// The table from row * 16 into the window.
void ShowMemView(int32_t row);
// When open: ShowMemView(MemViewRow).
void RefreshMemView();
// Destroys the window.
void CloseMemView();
