// Background renderer: resumable per line in whole tiles, so a register write or bank switch
// in the middle of a line first draws the part the beam has passed with the old state.
#include <bit>
#include <cstring>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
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
void (*InputScanlineHook)(uint8_t*, uint8_t*, uint32_t, int);

// Background pixels four at a time. For each background palette and each combination of
// four pixels' pattern bits (low plane in bits 0-3, high plane in bits 4-7, leftmost pixel in
// the top bit of each), the four palette RAM colours, one byte per pixel, leftmost pixel in
// the lowest byte; colour 0 of a palette carries the transparency bit 0x40 that sprites test.
// Each comes twice, in the low word for a row's left four pixels and in the high word for
// its right four, so that a row is one or of two entries.
// Rebuilt when the background palettes differ from the ones it was built from.
static uint64_t QuadColours[4][2][256];
static uint8_t QuadPalette[16];
static bool QuadColoursBuilt = false;

// Byte mask of the pixels of an 8-pixel row that still come from the older of the two tiles
// in the shift registers (the first 8 - FineX).
static uint64_t OlderTilePixels[8];

// A pattern byte's two 4-pixel halves as QuadColours wants them: its left half (high nibble)
// in bits 0-3 and its right half in bits 8-11, and for the high plane the same four bits
// higher. For a row's two plane bytes, PlaneHalves[0][low] | PlaneHalves[1][high] then holds
// the QuadColours index of the left four pixels in its low byte and of the right four in its
// high byte.
static uint32_t PlaneHalves[2][256];

void BuildPpuTables() {
  for (uint32_t x = 0; x < 8; x++) OlderTilePixels[x] = ~uint64_t(0) >> (8 * x);
  for (uint32_t b = 0; b < 256; b++) {
    PlaneHalves[0][b] = (b >> 4) | (b & 0x0F) << 8;
    PlaneHalves[1][b] = PlaneHalves[0][b] << 4;
  }
  QuadColoursBuilt = false;
}

// The 8 pixels of one pattern row in one palette, pixel k in byte k.
static inline uint64_t RowPixels(uint32_t low, uint32_t high, uint32_t palette) {
  const uint32_t halves = PlaneHalves[0][low] | PlaneHalves[1][high];
  const uint64_t(*colours)[256] = QuadColours[palette];
  return colours[0][halves & 0xFF] | colours[1][halves >> 8];
}

static void RefreshQuadColours() {
  if (QuadColoursBuilt && std::memcmp(QuadPalette, PaletteRam, sizeof QuadPalette) == 0) return;
  std::memcpy(QuadPalette, PaletteRam, sizeof QuadPalette);
  for (uint32_t p = 0; p < 4; p++) {
    uint8_t colour[4] = {uint8_t(PaletteRam[4 * p] | 0x40), PaletteRam[4 * p + 1], PaletteRam[4 * p + 2],
                         PaletteRam[4 * p + 3]};
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t v = 0;
      for (uint32_t k = 0; k < 4; k++) {
        uint32_t c = ((i >> (3 - k)) & 1) | (((i >> (7 - k)) & 1) << 1);
        v |= uint32_t(colour[c]) << (8 * k);
      }
      QuadColours[p][0][i] = v;
      QuadColours[p][1][i] = uint64_t(v) << 32;
    }
  }
  QuadColoursBuilt = true;
}

void CatchUpPpu() {
  if (PeekMode || !LineOutput) return;
  // Unsigned on purpose: a line left open across a frame boundary (skipped frames) sees a
  // huge distance and is simply drawn to its end.
  uint32_t elapsed = CpuTimestamp * uint32_t(kCpuCycleUnits) - LineStartTime;
  uint32_t dots = PalEmulation ? elapsed / 15 : elapsed >> 4;
  // Before the beam has passed a whole tile there is nothing to fetch or draw (as a line
  // opens, mostly).
  if (dots < 8) return;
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

static_assert(std::endian::native == std::endian::little, "pixel rows are stored as words");

// The 8 pixels at the front of the shift registers: the window of 8 pattern bits that fine
// X selects, the older tile's palette for its first 8 - FineX pixels, the newer tile's for
// the rest; pixel k in byte k.
static inline uint64_t TilePixels(uint32_t patternLow, uint32_t patternHigh, uint32_t attributes,
                                  uint32_t fineX) {
  uint32_t s = 8 - fineX;
  uint32_t low = (patternLow >> s) & 0xFF;
  uint32_t high = (patternHigh >> s) & 0xFF;
  uint32_t older = attributes & 3, newer = (attributes >> 2) & 3;
  uint64_t pixels = RowPixels(low, high, older);
  if (older != newer) {
    uint64_t other = RowPixels(low, high, newer);
    uint64_t mask = OlderTilePixels[fineX];
    pixels = (pixels & mask) | (other & ~mask);
  }
  return pixels;
}

static inline void OutputTile(uint8_t* out) {
  const uint64_t pixels = TilePixels(PatternShift[0], PatternShift[1], AttributeShift, FineX & 7);
  std::memcpy(out, &pixels, 8);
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

// The palettes of a nametable row's 32 tiles, two bits each, tile 0 in the lowest bits, from
// the row's 8 attribute bytes (lowerHalf 4 picks the bottom two quarters of each byte): each
// byte's left quarter goes to its first two tiles, the right quarter to the other two.
static inline uint64_t RowPalettes(const uint8_t* attributeRow, uint32_t lowerHalf) {
  uint64_t bytes;
  std::memcpy(&bytes, attributeRow, 8);
  const uint64_t quarters = bytes >> lowerHalf;
  const uint64_t spread = (quarters & 0x0303030303030303ull) | ((quarters & 0x0C0C0C0C0C0C0C0Cull) << 2);
  return spread | spread << 2;
}

// The common path, with no hook to call. Each tile is decoded into its 8 pixels once, as it is
// fetched, and laid down in a pixel stream where the tile of fetch step t starts at pixel 8t;
// the line pixels are that stream shifted by fine X and two tiles (column c is stream pixel
// c + 16 + FineX), so the loop never looks at fine X and the drawn part is one copy at the end.
// The two tiles already in the shift registers are decoded first, with the palettes and fine
// X of now, as a draw after a mid-line write must. The loop keeps everything in locals (stores
// through a byte pointer would otherwise make the compiler reload every global after each
// tile); only the last four steps, the ones the shift registers keep, also go through copies
// of the registers. patternOf(tile) points at the tile's low-plane byte of the line's row.
template <typename PatternRowOf>
static void FetchRuns(int from, int to, uint32_t& address, PatternRowOf patternOf) {
  // One word of slack in the stream for the fine-X copy.
  uint8_t stream[(2 + 34 + 1) * 8];
  uint8_t* const streamAt = stream + 2 * 8;  // step t's pixels at streamAt + 8t, from step -2
  uint32_t low = PatternShift[0], high = PatternShift[1], attributes = AttributeShift;
  const int firstDrawn = from < 2 ? 2 : from;
  if (to > firstDrawn) {
    // Steps from-2 and from-1, in bytes 1 and 0 of the registers; steps before 0 belong to
    // the line before and are never drawn.
    for (int k = from < 2 ? 2 - from : 0; k < 2; k++) {
      const uint32_t s = 8 * uint32_t(1 - k);
      const uint64_t pixels = RowPixels((low >> s) & 0xFF, (high >> s) & 0xFF, (attributes >> (2 * k)) & 3);
      std::memcpy(streamAt + 8 * (from - 2 + k), &pixels, 8);
    }
  }

  uint32_t a = address;
  const int kept = to - 4;  // the steps from here on stay in the shift registers
  for (int x = from; x < to;) {
    // A run of tiles along one nametable row, up to where coarse X wraps into the other
    // horizontal nametable.
    const uint8_t* nt = NametablePages[(a >> 10) & 3];
    const uint32_t cx = a & 0x1F;
    const int n = to - x < int(32 - cx) ? to - x : int(32 - cx);
    const uint8_t* tiles = nt + (a & 0x3E0) + cx;
    uint64_t palettes = RowPalettes(nt + 0x3C0 + (((a >> 7) & 7) << 3), (a & 0x40) >> 4) >> (2 * cx);
    const int runEnd = x + n;
    for (const int end = runEnd < kept ? runEnd : kept; x < end; x++, tiles++, palettes >>= 2) {
      const uint8_t* pattern = patternOf(*tiles);
      const uint64_t pixels = RowPixels(pattern[0], pattern[8], uint32_t(palettes) & 3);
      std::memcpy(streamAt + 8 * x, &pixels, 8);
    }
    for (; x < runEnd; x++, tiles++, palettes >>= 2) {
      const uint8_t* pattern = patternOf(*tiles);
      const uint32_t palette = uint32_t(palettes) & 3;
      const uint64_t pixels = RowPixels(pattern[0], pattern[8], palette);
      std::memcpy(streamAt + 8 * x, &pixels, 8);
      low = low << 8 | pattern[0];
      high = high << 8 | pattern[8];
      attributes = attributes >> 2 | palette << 2;
    }
    a = cx + uint32_t(n) == 32 ? (a & ~0x1Fu) ^ 0x400 : a + uint32_t(n);
  }
  address = a;
  PatternShift[0] = low;
  PatternShift[1] = high;
  AttributeShift = attributes;

  if (to > firstDrawn) {
    const size_t bytes = size_t(to - firstDrawn) * 8;
    const uint8_t* const drawn = streamAt + 8 * (firstDrawn - 2) + (FineX & 7);
    // Most lines are drawn whole in one go; a copy of fixed size needs no length loop.
    if (bytes == 256)
      std::memcpy(LineOutput, drawn, 256);
    else
      std::memcpy(LineOutput, drawn, bytes);
    LineOutput += bytes;
  }
}

static void FetchPlain(int from, int to, uint32_t& address, uint32_t base, uint32_t fy,
                       uint8_t* const* pages) {
  // The catch-up as a line opens reaches no further than the two pipeline steps, which draw
  // nothing: their tiles only go into the shift registers.
  if (to <= 2) {
    for (int x = from; x < to; x++) PlainFetch(address, base, fy, pages);
    return;
  }
  // The pattern row fy of tile t is at rows[t >> 6] + (t & 63) * 16: the four 1 KB pages of
  // the table, each entered at row fy of its first tile.
  const uint8_t* rows[4];
  for (uint32_t k = 0; k < 4; k++) {
    const uint32_t page = (base >> 10) + k;
    rows[k] = pages[page] + (page * 0x400 + fy);
  }
  // Most often the four pages lie one after another in memory (a bank of 4 KB or more, or
  // neighbouring smaller banks), and one pointer reaches every tile.
  const auto at = [&rows](int k) { return reinterpret_cast<uintptr_t>(rows[k]); };
  if (at(1) - at(0) == 0x400 && at(2) - at(0) == 0x800 && at(3) - at(0) == 0xC00) {
    const uint8_t* const table = rows[0];
    FetchRuns(from, to, address, [table](uint32_t tile) { return table + tile * 16; });
  } else {
    FetchRuns(from, to, address, [&rows](uint32_t tile) { return rows[tile >> 6] + (tile & 63) * 16; });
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

  // Every path draws through QuadColours, whose colour 0 carries the transparency bit.
  RefreshQuadColours();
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
      case 0x3A0:
        v ^= 0x7BA0;
        break;  // row 29: to row 0 of the other vertical nametable
      case 0x3E0:
        v ^= 0x73E0;
        break;  // row 31 (attribute rows): to row 0, no switch
      default:
        v = (v ^ 0x7000) + 32;
        break;
    }
  }
  VramAddress = v;
}
