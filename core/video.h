// Video output: the frame buffer and its back buffer, the per-frame output step, on-screen
// messages.
#pragma once

#include <cstdint>

// Both blocks hold 256 rows of 256 palette indices (rows 240-255 are scratch) plus slack.
constexpr uint32_t kFrameBufferSize = 65544;
constexpr uint32_t kFramePixels = 65536;

extern uint8_t* XBuf;             // "zelv.XBuf", or private memory in a second instance
extern uint8_t* FrameBackBuffer;  // the last frame output while not paused

// Makes XBuf and FrameBackBuffer, both filled with 0x80; 0 when either cannot be made.
int32_t CreateFrameBuffers();
// Releases both the way they were made.
void DestroyFrameBuffers();
// Output step of a drawn frame (also of the frozen frame while paused); returns 1.
int32_t PutFrame();
// Output step of a skipped frame; returns 0.
int32_t PutSkippedFrame();
void ShowMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ClearMessage();
