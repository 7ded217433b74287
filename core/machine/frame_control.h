// Pause, frame advance, the shared autofire phase and the rewind ring.
#pragma once

#include <cstdint>

enum : int32_t { PAUSE_PAUSED = 1, PAUSE_FRAME_ADVANCE = 2 };

extern int32_t PauseFlags;          // PAUSE_* bits; survives game loads
extern int32_t AutofirePattern[8];  // 1 = pressed in that step
extern int32_t AutofirePeriod;      // 2..8 steps
extern int32_t AutofireOffset;      // 0..8
extern int32_t AutofireCounter;     // emulated frames modulo 840 (a multiple of 2..8)
extern int32_t AutofireOn;          // the current step is pressed (turbo buttons)
extern int32_t RewindEnabled;
extern int32_t RewindSlot;          // ring slot saved last, 0..3
extern int32_t RewindFrameCount;    // frames since the last rewind save, 0..255
extern int32_t RewindValid[4];      // ring slot holds a state of the current game

int32_t IsPaused();
// Flips pause and drops a pending frame advance.
void TogglePause();
// Paused, with one frame to emulate.
void FrameAdvance();
void SetAutofirePattern(int32_t on, int32_t off);
void SetAutofireOffset(int32_t offset);
void StepAutofire();
void StepRewind();
void CmdRewind();
