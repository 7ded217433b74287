// The Basic Bot window "BASICBOT": a modeless shell over the bot of drivers/common/tool_windows/basic_bot.h.
// Its fields edit the slots; the per-frame step runs only while the window is open.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern HWND BasicBotWindow;  // null while closed

// At the first call ever: seeds the random source and puts the default slots in place.
// Focuses the window when open, otherwise creates it showing player 1 and the slots.
void ShowBasicBot();
// The step of one emulated frame over the external input queue, and what it shows.
void RunBasicBotWindowStep();
// The fields into the slots, then the window is destroyed.
void CloseBasicBot();
