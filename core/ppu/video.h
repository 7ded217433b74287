// Video output: the frame buffer and its back buffer, the per-frame output step, on-screen
// messages, text, icons, the slot indicator and the input display.
//
// DrawText is also a Win32 name: a file that needs both includes this header after
// <windows.h> and undefines the macro first.
#pragma once

#include <cstdint>

// Both blocks hold 256 rows of 256 palette indices (rows 240-255 are scratch) plus slack.
constexpr uint32_t kFrameBufferSize = 65544;
constexpr uint32_t kFramePixels = 65536;
constexpr int32_t kMessageFrames = 180;
constexpr uint32_t kMessageTextSize = 80;  // at most 79 characters and the terminator

struct SharedBlock;
extern uint8_t* XBuf;           // "zelv.XBuf", or private memory in a second instance
extern SharedBlock XBufShared;  // how XBuf was made
// The clean picture of the last frame output while not paused, filled lazily: a shown frame
// only marks XBuf as holding the picture the back buffer is owed, and whatever is about to
// change XBuf first settles the debt (SettleBackBuffer). Most frames draw no overlay, so
// most pictures are never copied.
extern uint8_t* FrameBackBuffer;
extern int32_t BackBufferOwed;  // 1 while XBuf holds the picture the back buffer lacks

extern char MessageText[kMessageTextSize];
extern int32_t MessageFrames;        // frames left to show MessageText
extern int32_t ScreenshotRequested;  // the next PutFrame writes a PNG

// Makes XBuf and FrameBackBuffer, both filled with 0x80; 0 when either cannot be made.
int32_t CreateFrameBuffers();
// Releases both the way they were made.
void DestroyFrameBuffers();
// Before anything changes XBuf or reads the back buffer: copies the owed picture over.
void SettleBackBuffer();
// Before the next frame draws into XBuf: one that will be shown while not paused brings the
// next picture, so the owed one is dropped; any other frame settles it first.
void PrepareFrameBuffer(int32_t skip);
// The paused frame's start: the last clean picture back in XBuf.
void RestoreBackBuffer();
// Power and reset: a black back buffer, which then holds the picture.
void ClearBackBuffer();
// Output step of a drawn frame (also of the frozen frame while paused); returns 1.
int32_t PutFrame();
// Output step of a skipped frame; returns 0.
int32_t PutSkippedFrame();
// On-screen message for 180 frames (cut to 79 characters).
void ShowMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ClearMessage();
// The "Screenshot" command.
void CmdScreenshot();

// ---- Drawing into a 256-wide frame (core/ppu/video_overlays.cpp) -------------------------

// The row overlays are placed above: the last drawn line, kept within the picture.
int32_t OverlayBottomRow();
// Each set glyph pixel of each character (at most 255) := colour; dest is the top-left
// pixel of the first character, pitch the row length.
void DrawText(uint8_t* dest, int32_t pitch, const char* text, uint8_t colour);
// The ten slot boxes (slots 1-9, then 0): a used slot's inside in colour 3, an empty one's
// see-through; the selected slot framed in colour 4.
void DrawSlotIndicator(uint8_t* frame, const int32_t hasFile[10], int32_t selected);
// Status icon 1 movie playing, 2 recording, 3 paused; other values draw nothing.
void DrawStatusIcon(uint8_t* frame, int32_t icon);
// The message band and text while MessageFrames runs (counts it down).
void DrawMessage(uint8_t* frame);
// pads boxes (clamped to 0-4) showing the buttons of the pad bytes in padBytes (byte p =
// pad p).
void DrawInputDisplay(uint8_t* frame, int32_t pads, uint32_t padBytes);
