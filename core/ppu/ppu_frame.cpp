// The clock of a frame: the processor runs in slices of dots between the fixed points where
// vertical blank starts, NMI is raised, the pre-render line does its work and the board
// hooks are called.
#include <cstring>

#include "core/cartridge/board_hooks.h"
#include "core/loaders/nsf.h"
#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "core/ppu/palette.h"
#include "core/ppu/ppu.h"
#include "core/ppu/video.h"
#include "cpu/cpu.h"

static inline void Run(int32_t dots) { CpuInterpreter(dots); }

int32_t ChosenEmphasis;

// The emphasis value among 1-6 that covered most lines (the lowest on a tie, 0 for none).
static int MostUsedEmphasis() {
  int best = 0, bestCount = 0;
  for (int e = 1; e <= 6; e++) {
    if (EmphasisLineCounts[e] > bestCount) {
      best = e;
      bestCount = EmphasisLineCounts[e];
    }
  }
  return best;
}

// Frame skipping draws nothing; the sprite-0 hit is estimated from sprite 0's Y so that
// games waiting for it keep their timing, and boards still see their scanline clocks.
static void RunSkippedLines() {
  int y = SpriteRam[0] + 1;
  PpuStatus |= 0x20;
  if (ScanlineHook) {
    Run(256);
    for (int line = 0; line < 240; line++) {
      CurrentScanline = line;
      if (RenderingOn()) ScanlineHook();
      if (line == y && (PpuMask & 0x10)) PpuStatus |= 0x40;
      Run(line == 239 ? 85 : 341);
    }
  } else if (y > 239) {
    Run(240 * 341);
  } else {
    Run(y * 341);
    if (PpuMask & 0x10) PpuStatus |= 0x40;
    Run((240 - y) * 341);
  }
  CurrentScanline = 240;
}

static void RunRenderedLines() {
  FrameEmphasis = uint8_t(PpuMask >> 5);
  for (int line = 0; line < 240; line++) {
    EmphasisLineCounts[FrameEmphasis & 7]++;
    if (PpuViewOpen && line == PpuViewScanline) ZELVD_RefreshPpuView(1);
    RenderLine();
  }
  if (Mmc5Rendering && RenderingOn() && Mmc5ScanlineClock) Mmc5ScanlineClock(240);
  ChosenEmphasis = MostUsedEmphasis();
  SetEmphasisPalette(ChosenEmphasis, 0);
  std::memset(EmphasisLineCounts, 0, sizeof EmphasisLineCounts);
}

int PpuRunFrame(int skip) {
  if (DeadFrames) {
    // The first two frames after power-on or reset show a flat field and only run the
    // processor: no vertical blank flag, no NMI, no hooks.
    std::memset(XBuf, 0x80, 240 * 256);
    Run(LinesPerFrame * 341);
    DeadFrames--;
    return skip ? PutSkippedFrame() : PutFrame();
  }

  /* line 240: post-render */
  Run(341);
  /* line 241, dot 0: vertical blank */
  PpuStatus |= 0x80;
  SpriteWriteCount = 0;
  OamAddress = 0;
  Run(12);
  if (IsNsfGame()) {
    NsfVblank();
  } else if (PpuControl & 0x80) {
    RequestNmi();
  }
  Run(LinesPerFrame * 341 - 82534);

  /* pre-render line */
  PpuStatus &= 0x1F;
  Run(256);
  if (RenderingOn()) {
    if (ScanlineHook && (PpuControl & 0x38) != 0x18) ScanlineHook();
    if (PpuAddressHook) {
      for (int i = 0; i < 42; i++) {
        PpuAddressHook(0x2000);
        PpuAddressHook(0);
      }
    }
    if (SpriteFetchHook) SpriteFetchHook();
  }
  Run(69);
  if (RenderingOn()) {
    VramAddress = TempAddress;
    if (PpuAddressHook) PpuAddressHook(VramAddress & 0x3FFF);
  }
  SpriteCount = 0;
  SpriteLineReady = 0;
  // Sprite 0 fetched on line 239 must not test against line 0 of this frame.
  SpriteZeroX = 0x100;
  CurrentScanline = 0;
  OpenPpuLine(0);
  Run(16 - (ShortLineToggle & 1));
  ShortLineToggle = (ShortLineToggle & 1) ^ 1;

  if (IsNsfGame()) {
    Run(240 * 341);
    CurrentScanline = 240;
  } else if (skip) {
    RunSkippedLines();
  } else {
    RunRenderedLines();
  }
  return skip ? PutSkippedFrame() : PutFrame();
}
