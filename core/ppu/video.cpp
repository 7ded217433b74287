// Video output: the frame buffer and its back buffer, the per-frame output step with its
// overlays in their fixed order, on-screen messages and the screenshot command.
#include "core/ppu/video.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/input/input.h"
#include "core/loaders/nsf.h"
#include "core/loaders/vs_system.h"
#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/machine/shared_memory.h"
#include "core/movie/movie.h"
#include "core/ppu/palette.h"
#include "core/ppu/png.h"
#include "core/states/save_state.h"
#include "cpu/cpu.h"

uint8_t* XBuf = nullptr;
uint8_t* FrameBackBuffer = nullptr;
int32_t BackBufferOwed = 0;
char MessageText[kMessageTextSize];
int32_t MessageFrames = 0;
int32_t ScreenshotRequested = 0;
SharedBlock XBufShared;

int32_t CreateFrameBuffers() {
  // Another instance's picture is left alone: a name that exists gives a private block.
  // Mapped views and heap blocks are both aligned well beyond the 4 bytes the renderer's
  // 32-bit stores need, so the frame starts at the block's first byte.
  uint8_t* frame = CreateSharedBlock(&XBufShared, "zelv.XBuf", kFrameBufferSize, 0);
  if (!frame) return 0;
  auto* back = static_cast<uint8_t*>(AllocateOrReport(kFrameBufferSize));
  if (!back) {
    ReleaseSharedBlock(&XBufShared);
    return 0;
  }
  std::memset(frame, 0x80, kFrameBufferSize);
  std::memset(back, 0x80, kFrameBufferSize);
  XBuf = frame;
  FrameBackBuffer = back;
  return 1;
}

void DestroyFrameBuffers() {
  ReleaseSharedBlock(&XBufShared);
  XBuf = nullptr;
  FreeMemory(FrameBackBuffer);
  FrameBackBuffer = nullptr;
  BackBufferOwed = 0;
}

void SettleBackBuffer() {
  if (!BackBufferOwed) return;
  BackBufferOwed = 0;
  if (XBuf && FrameBackBuffer) std::memcpy(FrameBackBuffer, XBuf, kFramePixels);
}

void PrepareFrameBuffer(int32_t skip) {
  // Only a frame whose PutFrame marks a new picture may drop the owed one. The hooked
  // interpreter can stop halfway for the debugger, whose user may save a state or pause
  // with the picture half drawn, so such a frame settles too.
  bool replaces = !skip && !IsPaused() && !IsNsfGame() && CpuInterpreter == RunCpuPlain;
  if (replaces)
    BackBufferOwed = 0;
  else
    SettleBackBuffer();
}

void RestoreBackBuffer() {
  if (!BackBufferOwed && XBuf && FrameBackBuffer) std::memcpy(XBuf, FrameBackBuffer, kFramePixels);
}

void ClearBackBuffer() {
  BackBufferOwed = 0;
  if (FrameBackBuffer) std::memset(FrameBackBuffer, 0, kFramePixels);
}

static void TakeRequestedScreenshot() {
  if (!ScreenshotRequested) return;
  int32_t r = SaveScreenshotPng();
  if (r)
    ShowMessage("Screen snapshot %d saved.", r - 1);
  else
    ShowMessage("Error saving screen snapshot.");
  ScreenshotRequested = 0;
}

static int32_t ChosenStatusIcon() {
  if (IsPaused()) return 3;
  int32_t mode = GetMovieMode();
  if (mode > 0) return 2;
  if (mode < 0) return 1;
  return 0;
}

int32_t PutFrame() {
  if (!XBuf) return 1;
  if (IsNsfGame()) {
    DrawNsfScreen(XBuf);
    TakeRequestedScreenshot();
  } else {
    // The AVI and the back buffer get the picture without overlays; a paused frame reaches
    // neither. The back buffer gets it when the first overlay draws, if one does.
    if (!IsPaused()) {
      ZELVD_WriteAviFrame(XBuf);
      BackBufferOwed = 1;
    }
    // Before the overlays, so the PNG shows only the game's picture.
    TakeRequestedScreenshot();
    if (CurrentGame && CurrentGame->type == GAME_VSUNI) VsDrawDipSwitches(XBuf);
    DrawStateSlotDisplay(XBuf);
    DrawMovieOverlay(XBuf);
    DrawAdjustBar(XBuf);
    if (ZELVD_GetStatusIcon()) DrawStatusIcon(XBuf, ChosenStatusIcon());
  }
  DrawMessage(XBuf);
  DrawInputOverlays(XBuf);
  DrawInputDisplay(XBuf, MovieInputDisplay, MovieLastPads);
  return 1;
}

int32_t PutSkippedFrame() {
  if (!IsNsfGame()) {
    // Run on the buffer only to keep their timers going; the frame is not shown.
    DrawAdjustBar(XBuf);
    if (XBuf) DrawStateSlotDisplay(XBuf);
    if (XBuf) DrawMovieOverlay(XBuf);
  }
  if (MessageFrames) MessageFrames--;
  return 0;
}

void ShowMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(MessageText, sizeof MessageText, format, args);  // cuts at 79 characters
  va_end(args);
  MessageFrames = kMessageFrames;
  // The movie frame counter waits for this text instead of replacing it at once.
  MovieFrameMessageTimer = 0;
}

void ClearMessage() { MessageFrames = 0; }

void CmdScreenshot() { ScreenshotRequested = 1; }
