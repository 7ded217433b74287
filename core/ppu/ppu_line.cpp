// One visible line: line start, the processor slices of the line (256, 6 + 4 + 59, 16 dots),
// the final colour step into XBuf and the line's hook points.
#include <cstring>

#include "core/cartridge/board_hooks.h"
#include "core/ppu/ppu.h"
#include "core/ppu/video.h"
#include "cpu/cpu.h"

void OpenPpuLine(int line) {
  uint8_t* row = XBuf + line * 256;
  // 0xFF carries the transparency bit, so a sprite-0 test never hits undrawn pixels.
  std::memset(row, 0xFF, 256);
  if (InputScanlineHook) InputScanlineHook(nullptr, nullptr, 0, 0);
  LineStart = LineOutput = row;
  FirstTile = 0;
  LineStartTime = CpuTimestamp * uint32_t(kCpuCycleUnits) + uint32_t(Cpu.cycleBudget);
  VerticalFixPending = 0;
  CatchUpPpu();
  VerticalFixPending = 1;
}

// Dot 262: coarse X and the horizontal nametable from TempAddress.
static inline void ReloadHorizontalScroll() {
  if (RenderingOn()) VramAddress = (VramAddress & 0xFBE0) | (TempAddress & 0x041F);
}

static inline bool ScanlineHookDue() { return ScanlineHook && RenderingOn() && (PpuControl & 0x38) != 0x18; }

// Greyscale keeps the grey column of the 64 colours; emphasis picks the XBuf index range
// (0x40-0x7F some bits, 0x80-0xBF none, 0xC0-0xFF all three).
static void FinishLineColours(uint8_t* row) {
  uint64_t andMask = ~uint64_t(0), orMask = 0;
  if (RenderingOn() && (PpuMask & 0x01)) andMask = 0x3030303030303030ull;
  uint8_t emphasis = PpuMask & 0xE0;
  if (emphasis == 0xE0) {
    orMask = 0xC0C0C0C0C0C0C0C0ull;
  } else if (emphasis) {
    orMask = 0x4040404040404040ull;
  } else {
    andMask &= 0x3F3F3F3F3F3F3F3Full;
    orMask = 0x8080808080808080ull;
  }
  for (int x = 0; x < 256; x += 8) {
    uint64_t group;
    std::memcpy(&group, row + x, 8);
    group = (group & andMask) | orMask;
    std::memcpy(row + x, &group, 8);
  }
}

void RenderLine() {
  uint8_t* row = XBuf + CurrentScanline * 256;
  if (Mmc5Rendering && RenderingOn() && Mmc5ScanlineClock) Mmc5ScanlineClock(CurrentScanline);
  /* 0-255: visible dots */
  CpuInterpreter(256);
  RenderBackground(272);
  if (VerticalFixPending) {
    IncrementVerticalScroll();
    VerticalFixPending = 0;
  }
  TestSpriteZero(256);
  LineOutput = nullptr;
  if (RenderDisable & 2) std::memset(row, PaletteRam[0] | 0x40, 256);
  if (PpuMask & 0x10) MergeSpriteLine(row);
  FinishLineColours(row);
  /* 256-320: sprite evaluation and fetches for the next line */
  SpriteZeroX = 0x100;
  if (RenderingOn()) FetchSpriteLine();
  if (ScanlineHookDue()) {
    CpuInterpreter(6);
    ReloadHorizontalScroll();
    CpuInterpreter(4);
    ScanlineHook();  // dot 266
    CpuInterpreter(59);
  } else {
    CpuInterpreter(6);
    ReloadHorizontalScroll();
    CpuInterpreter(63);
    if (ScanlineHookDue()) ScanlineHook();  // dot 325: the table arrangement changed late
  }
  if (PpuMask & 0x10) RenderSpriteLine();
  if (SpriteFetchHook && RenderingOn()) SpriteFetchHook();
  /* 325-340: the next line's first two tiles */
  CurrentScanline++;
  if (CurrentScanline < 240) OpenPpuLine(CurrentScanline);
  CpuInterpreter(16);
}
