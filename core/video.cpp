// Video output: the frame buffer and its back buffer, the per-frame output step, on-screen
// messages.
#include "core/video.h"

#include <cstring>

#include "core/frame_control.h"
#include "core/helpers.h"
#include "core/shared_memory.h"

uint8_t* XBuf = nullptr;
uint8_t* FrameBackBuffer = nullptr;
static SharedBlock XBufShared;

int32_t CreateFrameBuffers() {
  // Another instance's picture is left alone: a name that exists gives a private block.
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
}

int32_t PutFrame() {
  // The back buffer holds the picture without overlays, for the paused frame and states.
  if (!IsPaused() && XBuf && FrameBackBuffer) std::memcpy(FrameBackBuffer, XBuf, kFramePixels);
  // PLACEHOLDER(video output): AVI frame, screenshot and the overlays are not built yet.
  return 1;
}

int32_t PutSkippedFrame() {
  // PLACEHOLDER(video output): the overlays' counters of skipped frames are not built yet.
  return 0;
}

void ShowMessage(const char*, ...) {}  // PLACEHOLDER(video output): on-screen messages.
void ClearMessage() {}  // PLACEHOLDER(video output): on-screen messages.
