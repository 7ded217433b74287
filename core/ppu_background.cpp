// Background renderer: resumable per line in whole tiles, so a register write or bank switch
// in the middle of a line first draws the part the beam has passed with the old state.
#include <cstring>

#include "core/board_hooks.h"
#include "core/cartridge.h"
#include "core/cpu_memory.h"
#include "core/machine.h"
#include "core/ppu.h"
#include "cpu/cpu.h"

int32_t CurrentScanline = 240;
uint8_t* LineStart;
uint8_t* LineOutput;
int32_t FirstTile;
uint32_t LineStartTime;
int32_t VerticalFixPending;
int32_t RenderNoRecurse;
uint32_t PatternShift[2];
uint32_t AttributeShift;
uint32_t PatternLowTable[256];
uint32_t PatternHighTable[256];
uint32_t AttributeTable[128];
void (*InputScanlineHook)(uint8_t*, uint8_t*, uint32_t, int);

void BuildPpuTables() {
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t v = 0;
    for (uint32_t j = 0; j < 8; j++)
      if ((i >> (7 - j)) & 1) v |= 1u << (4 * j);
    PatternLowTable[i] = v;
    PatternHighTable[i] = v * 2;
  }
  for (uint32_t p = 0; p < 16; p++) {
    for (uint32_t x = 0; x < 8; x++) {
      uint32_t v = 0;
      for (uint32_t k = 0; k < 8; k++) v |= ((p >> (2 * ((x + k) >> 3))) & 3) << (2 + 4 * k);
      AttributeTable[x | (p << 3)] = v;
    }
  }
}

void CatchUpPpu() {
  if (PeekMode || !LineOutput) return;
  // Unsigned on purpose: a line left open across a frame boundary (skipped frames) sees a
  // huge distance and is simply drawn to its end.
  uint32_t elapsed = CpuTimestamp * uint32_t(kCpuCycleUnits) - LineStartTime;
  uint32_t dots = PalEmulation ? elapsed / 15 : elapsed >> 4;
  if (dots > 0x10000) dots = 0x10000;
  RenderBackground(int(dots));
}

// Sprite-0 hit: the opaque pixels of sprite 0 over background pixels without the
// transparency bit. Pixels beyond the drawn part still hold the line start's 0xFF.
void TestSpriteZero(int limit) {
  if (SpriteZeroX == 0x100) return;
  int end = SpriteZeroX + 8;
  if (end > 256) end = 256;
  if (end > limit) end = limit;
  for (int x = SpriteZeroX; x < end; x++) {
    if ((SpriteZeroMask & (0x80 >> (x - SpriteZeroX))) && !(LineStart[x] & 0x40)) {
      PpuStatus |= 0x40;
      SpriteZeroX = 0x100;
      return;
    }
  }
}

static inline void OutputTile(uint8_t* out) {
  uint32_t s = 8 - FineX;
  uint32_t bits = PatternLowTable[(PatternShift[0] >> s) & 0xFF] |
                  PatternHighTable[(PatternShift[1] >> s) & 0xFF] |
                  AttributeTable[FineX | (AttributeShift << 3)];
  for (int k = 0; k < 8; k++) out[k] = PaletteRam[(bits >> (4 * k)) & 0xF];
}

// Fetch steps 0 and 1 of a line fill the two-tile pipeline; from step 2 on, each step first
// draws the tile that has reached the front of the shift registers.
static inline void DrawFetchedTile(int step) {
  if (step < 2) return;
  OutputTile(LineOutput);
  LineOutput += 8;
}

static inline uint32_t AttributeAt(const uint8_t* nt, uint32_t a) {
  uint8_t byte = nt[0x3C0 + ((a >> 2) & 7) + (((a >> 7) & 7) << 3)];
  return (byte >> ((a & 2) + ((a & 0x40) >> 4))) & 3;
}

static inline void ShiftIn(uint32_t attribute, uint8_t low, uint8_t high) {
  AttributeShift = (AttributeShift >> 2) | (attribute << 2);
  PatternShift[0] = (PatternShift[0] << 8) | low;
  PatternShift[1] = (PatternShift[1] << 8) | high;
}

static inline uint32_t NextCoarseX(uint32_t a) {
  // Coarse X 31 wraps to 0 and switches the horizontal nametable.
  return (a & 0x1F) == 0x1F ? a ^ 0x41F : a + 1;
}

static inline void PlainFetch(uint32_t& a, uint32_t base, uint32_t fy, uint8_t* const* pages) {
  const uint8_t* nt = NametablePages[(a >> 10) & 3];
  uint32_t q = base + uint32_t(nt[a & 0x3FF]) * 16 + fy;
  const uint8_t* page = pages[q >> 10];
  ShiftIn(AttributeAt(nt, a), page[q], page[q + 8]);
  a = NextCoarseX(a);
}

static void FetchPlain(int from, int to, uint32_t& a, uint32_t base, uint32_t fy,
                       uint8_t* const* pages) {
  for (int x = from; x < to; x++) {
    DrawFetchedTile(x);
    PlainFetch(a, base, fy, pages);
  }
}

// Boards that latch on the fetch address (MMC2/MMC4, A12 counters) see every nametable and
// pattern fetch. A bank switched by the hook applies from the next fetch on.
static void FetchWithAddressHook(int from, int to, uint32_t& a, uint32_t base, uint32_t fy) {
  RenderNoRecurse = 1;
  for (int x = from; x < to; x++) {
    DrawFetchedTile(x);
    uint32_t tile = NametablePages[(a >> 10) & 3][a & 0x3FF];
    PpuAddressHook(0x2000 | (a & 0xFFF));
    uint32_t attribute = AttributeAt(NametablePages[(a >> 10) & 3], a);
    uint32_t q = base + tile * 16 + fy;
    const uint8_t* page = ChrPages[q >> 10];
    PpuAddressHook(q);
    ShiftIn(attribute, page[q], page[q + 8]);
    a = NextCoarseX(a);
    PpuAddressHook(0x2000 | (a & 0xFFF));
  }
  RenderNoRecurse = 0;
}

// MMC5 vertical split: the split side takes its tiles and attributes from ExRAM, rows
// counted from the split scroll, patterns from the split page.
static void FetchMmc5Split(int from, int to, uint32_t& a, uint32_t fy, bool everyStep) {
  int left = (Mmc5SplitMode & 0x1F) - from;
  bool rightSide = Mmc5SplitMode & 0x40;
  uint32_t r = ((uint32_t(CurrentScanline) >> 3) + Mmc5SplitScroll) & 0x1F;
  if (r > 29) r -= 30;
  const uint8_t* patterns = Mmc5ChrData + ((Mmc5SplitPage & 0x3F & Mmc5ChrMask4k) << 12) + fy;
  for (int x = from; x < to; x++, left--) {
    DrawFetchedTile(x);
    bool split = everyStep || (left <= 0 ? rightSide : !rightSide);
    if (!split) {
      PlainFetch(a, (PpuControl & 0x10) ? 0x1000 : 0, fy, Mmc5BackgroundPages);
      continue;
    }
    uint32_t tile = Mmc5ExRam[(uint32_t(x) | (r << 5)) & 0x3FF];
    // Steps 32-33 of rows 28-29 would read one byte past the 1 KB ExRAM.
    uint8_t byte = Mmc5ExRam[(0x3C0 + (uint32_t(x) >> 2) + ((r & 0x1C) << 1)) & 0x3FF];
    uint32_t attribute = (byte >> ((x & 2) + ((r & 2) << 1))) & 3;
    const uint8_t* p = patterns + tile * 16;
    ShiftIn(attribute, p[0], p[8]);
    a = NextCoarseX(a);
  }
}

// MMC5 extended attributes: each ExRAM byte gives its tile a palette and a 4 KB CHR bank.
static void FetchMmc5ExtendedAttributes(int from, int to, uint32_t& a, uint32_t fy) {
  for (int x = from; x < to; x++) {
    DrawFetchedTile(x);
    uint32_t tile = NametablePages[(a >> 10) & 3][a & 0x3FF];
    uint8_t ex = Mmc5ExRam[a & 0x3FF];
    const uint8_t* p = Mmc5ChrData + ((ex & 0x3F & Mmc5ChrMask4k) << 12) + tile * 16 + fy;
    ShiftIn(ex >> 6, p[0], p[8]);
    a = NextCoarseX(a);
  }
}

static void CallInputScanlineHook(int lastPixel, int lastTile) {
  if (InputScanlineHook && lastPixel >= 16)
    InputScanlineHook(LineStart, SpriteLineReady ? SpriteLineBuffer : nullptr, LineStartTime,
                      lastTile * 8 - 16);
}

void RenderBackground(int lastPixel) {
  if (RenderNoRecurse) return;
  int lastTile = lastPixel >> 3;
  // One tile more so that a pending sprite-0 test can see the pixel under sprite 0.
  if (SpriteZeroX != 0x100 && !(PpuStatus & 0x40) && SpriteZeroX < lastPixel - 16 &&
      SpriteZeroX >= (lastTile - 2) * 8)
    lastTile++;
  if (lastTile > 34) lastTile = 34;
  int n = lastTile - FirstTile;
  if (n <= 0) return;
  uint8_t backdrop = PaletteRam[0] | 0x40;

  if (!(PpuMask & 0x18)) {
    // The two pipeline steps fill too, so a whole line runs 16 bytes into the next row,
    // which the next line start overwrites.
    std::memset(LineOutput, backdrop, size_t(n) * 8);
    LineOutput += n * 8;
    FirstTile = lastTile;
    if (lastPixel >= 268 && VerticalFixPending) VerticalFixPending = 0;
    CallInputScanlineHook(lastPixel, lastTile);
    return;
  }

  PaletteRam[0] |= 0x40;
  PaletteRam[4] |= 0x40;
  PaletteRam[8] |= 0x40;
  PaletteRam[12] |= 0x40;
  uint32_t a = VramAddress;
  uint32_t fy = (a >> 12) & 7;
  uint32_t base = (PpuControl & 0x10) ? 0x1000 : 0;
  if (Mmc5Rendering && ActiveChrPages == ChrPages && Mmc5ExRam && Mmc5ChrData) {
    bool split = Mmc5SplitMode & 0x80;
    if (split && (Mmc5ExRamMode == 0 || Mmc5ExRamMode == 1))
      FetchMmc5Split(FirstTile, lastTile, a, fy, Mmc5ExRamMode == 1);
    else if (Mmc5ExRamMode == 1)
      FetchMmc5ExtendedAttributes(FirstTile, lastTile, a, fy);
    else
      FetchPlain(FirstTile, lastTile, a, base, fy, Mmc5BackgroundPages);
  } else if (PpuAddressHook) {
    FetchWithAddressHook(FirstTile, lastTile, a, base, fy);
  } else {
    FetchPlain(FirstTile, lastTile, a, base, fy, ChrPages);
  }
  PaletteRam[0] &= 0x3F;
  PaletteRam[4] &= 0x3F;
  PaletteRam[8] &= 0x3F;
  PaletteRam[12] &= 0x3F;
  VramAddress = a;

  if (FirstTile <= 2 && 2 < lastTile && !(PpuMask & 0x02)) std::memset(LineStart, backdrop, 8);
  if (!(PpuMask & 0x08)) {
    int from = (FirstTile - 2) * 8;
    if (from < 0) from = 0;
    int to = (lastTile - 2) * 8;
    if (to > from) std::memset(LineStart + from, backdrop, size_t(to - from));
  }
  if (lastPixel >= 268 && VerticalFixPending) {
    IncrementVerticalScroll();
    VerticalFixPending = 0;
  }
  TestSpriteZero(lastPixel - 16);
  CallInputScanlineHook(lastPixel, lastTile);
  FirstTile = lastTile;
}

void IncrementVerticalScroll() {
  if (!(PpuMask & 0x18)) return;
  uint32_t v = VramAddress;
  if ((v & 0x7000) != 0x7000) {
    v += 0x1000;
  } else {
    switch (v & 0x3E0) {
      case 0x3A0: v ^= 0x7BA0; break;  // row 29: to row 0 of the other vertical nametable
      case 0x3E0: v ^= 0x73E0; break;  // row 31 (attribute rows): to row 0, no switch
      default: v = (v ^ 0x7000) + 32; break;
    }
  }
  VramAddress = v;
}
