// The debugger window "DEBUGGER": stops the processor before an instruction (inside its
// per-instruction hook, with a nested message loop), steps, shows and edits the registers,
// lists the disassembly around PC and keeps the breakpoint list.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

struct CpuState;

extern HWND DebuggerWindow;         // null while closed
extern int32_t DebugStepCount;      // -1 running, 0 stopped, n > 0: n more instructions
extern int32_t DebugBreakpointHit;  // a breakpoint already stopped the current instruction
extern CpuState* DebugState;        // the state last handed to the gate
extern uint32_t DisassemblyLineAddresses[25];

// Focuses the window when open; without a game an error box; otherwise creates it.
void OpenDebugger();
// Closes the memory viewer and the debugger (a stopped processor resumes).
void CloseDebugWindows();
// True while the processor is held inside the debugger's gate.
int32_t IsDebuggerGateActive();
// While the gate holds the processor inside a frame, a message that would close, reload or
// restart the game (its memory would go from under the instruction being run) is not handled
// now: the processor is let go and the message is posted again to the main window, to run
// once the frame has ended (without a main window it is dropped). Returns 1 when it deferred
// the message.
int32_t DeferUntilFrameEnds(UINT message, WPARAM wParam, LPARAM lParam);
// When the window is open and stopped: the listing rebuilt from its scroll position.
void RebuildDebuggerListing();

void DebuggerInstructionHook(CpuState* state);
void DebuggerBreakpointHit(CpuState* state, int32_t flags, uint32_t address);
