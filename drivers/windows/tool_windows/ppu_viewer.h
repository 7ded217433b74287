// The PPU viewer: both pattern tables drawn with a chosen palette group and the 32 palette
// entries, refreshed from the running game at a chosen scanline. Nothing in the program opens
// it and its "PPUVIEW" template is not among the resources; PpuViewDialogProc serves a window
// made from any template with the controls below.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int kPpuViewScanlineEdit = 102;
constexpr int kPpuViewLeftText = 103;
constexpr int kPpuViewRightText = 104;
constexpr int kPpuViewPaletteText = 105;
constexpr int kPpuViewDelayBar = 201;

extern int32_t PpuViewDelay;  // 0-25
extern HWND PpuViewWindow;

void OpenPpuView();
void DrawPpuView();
void ClosePpuView();
// The refresh behind ZELVD_RefreshPpuView.
void RefreshPpuView(int32_t copyPatterns);
INT_PTR CALLBACK PpuViewDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
