// Sprites: evaluated and fetched once at the end of each line for the next one, drawn into a
// line buffer, and merged into the next line after its background.
#include <array>
#include <bit>
#include <cstring>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/ppu/ppu.h"

uint8_t SpriteList[64 * 4];
uint8_t SpriteCount;
uint8_t SpriteZeroInList;
uint8_t SpriteLineBuffer[272];
int32_t SpriteLineReady;
int32_t SpriteZeroX = 0x100;
uint8_t SpriteZeroMask;

static_assert(std::endian::native == std::endian::little, "sprite pixels are stored as words");

// Each byte with its bits in the opposite order: a mirrored sprite's pattern row.
static constexpr std::array<uint8_t, 256> kReversedBits = [] {
  std::array<uint8_t, 256> reversed{};
  for (uint32_t b = 0; b < 256; b++)
    for (uint32_t k = 0; k < 8; k++)
      if (b & (1u << k)) reversed[b] |= uint8_t(0x80 >> k);
  return reversed;
}();

// Which of the 64 sprites cover each line, worked out from a copy of sprite RAM and the
// sprite height: games rewrite sprite RAM about once a frame, so the 64 range tests per line
// become one look-up. Any difference from the copy (however sprite RAM was written) or a
// height change rebuilds the table.
static uint64_t LineSprites[256];
static uint8_t LineSpritesRam[256];
static uint32_t LineSpritesHeight = 0;  // 0: not built

static uint64_t SpritesOnLine(uint32_t line, uint32_t height) {
  if (line >= 256) {  // no table row; not a visible line
    uint64_t on = 0;
    for (uint32_t i = 0; i < 64; i++)
      if (line - SpriteRam[i * 4] < height) on |= uint64_t(1) << i;
    return on;
  }
  if (LineSpritesHeight != height || std::memcmp(LineSpritesRam, SpriteRam, sizeof LineSpritesRam) != 0) {
    std::memcpy(LineSpritesRam, SpriteRam, sizeof LineSpritesRam);
    LineSpritesHeight = height;
    std::memset(LineSprites, 0, sizeof LineSprites);
    for (uint32_t i = 0; i < 64; i++) {
      const uint32_t top = SpriteRam[i * 4];
      const uint32_t bottom = top + height < 256 ? top + height : 256;
      for (uint32_t y = top; y < bottom; y++) LineSprites[y] |= uint64_t(1) << i;
    }
  }
  return LineSprites[line];
}

void FetchSpriteLine() {
  uint32_t line = uint32_t(CurrentScanline);
  uint32_t height = (PpuControl & 0x20) ? 16 : 8;
  uint32_t base = (PpuControl & 0x08) ? 0x1000 : 0;
  // The 8x8 base is what the idle fetches put on the bus; in 8x16 mode it reads as 0.
  uint32_t idleAddress = height == 16 ? 0 : base;
  uint8_t* const* pages =
      (Mmc5Rendering && (PpuAddressHook || ActiveChrPages == ChrPages)) ? Mmc5SpritePages : ChrPages;
  int count = 0;
  uint8_t zero = 0;
  for (uint64_t on = SpritesOnLine(line, height); on; on &= on - 1) {
    const int i = std::countr_zero(on);
    const uint8_t* s = SpriteRam + i * 4;
    uint32_t e = line - s[0];
    if (count == SpriteLimit) {
      PpuStatus |= 0x20;
      break;
    }
    uint8_t tile = s[1], attributes = s[2];
    uint32_t address =
        height == 16 ? ((tile & 0xFEu) << 4) + ((tile & 1u) << 12) : base + uint32_t(tile) * 16;
    if (attributes & 0x80)
      address += 7 - e - (e & 8) + (height == 16 ? 16 : 0);
    else
      address += e + (e & 8);
    if (PpuAddressHook && count < 8) {
      PpuAddressHook(0x2000);
      PpuAddressHook(address);
    }
    const uint8_t* page = pages[address >> 10];
    uint8_t* entry = SpriteList + count * 4;
    entry[0] = page[address];
    entry[1] = page[address + 8];
    entry[2] = attributes;
    entry[3] = s[3];
    if (i == 0) zero = 1;
    count++;
  }
  if (count > 8) PpuStatus |= 0x20;
  // Counters clocked by A12 see all eight fetch slots of the line, used or not.
  if (PpuAddressHook) {
    for (int k = count; k < 8; k++) {
      PpuAddressHook(0x2000);
      PpuAddressHook(idleAddress);
    }
  }
  SpriteCount = uint8_t(count);
  SpriteZeroInList = zero;
}

// Sprite pixels four at a time, as for the background: for each sprite palette and each
// combination of four pixels' pattern bits (low plane in bits 0-3, high plane in bits 4-7,
// leftmost pixel in the top bit of each), the colours one byte per pixel, leftmost pixel in
// the lowest byte, and which of the four are opaque. The colours are rebuilt when the
// sprite palettes change.
static uint32_t SpriteQuadColours[4][256];
static uint32_t SpriteQuadOpaque[256];
static uint8_t SpriteQuadPalette[16];
static bool SpriteQuadBuilt = false;

static void RefreshSpriteQuads() {
  if (SpriteQuadBuilt && std::memcmp(SpriteQuadPalette, PaletteRam + 16, 16) == 0) return;
  std::memcpy(SpriteQuadPalette, PaletteRam + 16, 16);
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t opaque = 0;
    for (uint32_t k = 0; k < 4; k++) {
      uint32_t v = ((i >> (3 - k)) & 1) | (((i >> (7 - k)) & 1) << 1);
      if (v) opaque |= 0xFFu << (8 * k);
      for (uint32_t p = 0; p < 4; p++) {
        if (k == 0) SpriteQuadColours[p][i] = 0;
        if (v) SpriteQuadColours[p][i] |= uint32_t(PaletteRam[16 + 4 * p + v]) << (8 * k);
      }
    }
    SpriteQuadOpaque[i] = opaque;
  }
  SpriteQuadBuilt = true;
}

// The 8-pixel groups of the sprite line buffer that RenderSpriteLine drew into, group g in
// bit g; the others still hold 0x80 all through.
static uint64_t SpriteLineGroups;

void RenderSpriteLine() {
  SpriteLineReady = 0;
  if (!SpriteCount) return;
  RefreshSpriteQuads();
  std::memset(SpriteLineBuffer, 0x80, 256);
  SpriteLineGroups = 0;
  // From the last to the first, so that lower object numbers end up on top.
  for (int i = SpriteCount - 1; i >= 0; i--) {
    const uint8_t* entry = SpriteList + i * 4;
    uint8_t low = entry[0], high = entry[1], attributes = entry[2];
    uint32_t x = entry[3];
    if (!(low | high)) continue;
    // Mirrored, bit 0 of the pattern is the leftmost pixel.
    if (attributes & 0x40) low = kReversedBits[low], high = kReversedBits[high];
    if (i == 0 && SpriteZeroInList && !(PpuStatus & 0x40)) {
      SpriteZeroMask = low | high;
      SpriteZeroX = int(x);
    }
    const uint32_t left = uint32_t(low >> 4) | (high & 0xF0u);
    const uint32_t right = (low & 0x0Fu) | uint32_t((high & 0x0F) << 4);
    const uint32_t palette = attributes & 3;
    uint64_t colours = SpriteQuadColours[palette][left] | uint64_t(SpriteQuadColours[palette][right]) << 32;
    if (attributes & 0x20) colours |= 0x4040404040404040ull;  // behind the background
    const uint64_t opaque = SpriteQuadOpaque[left] | uint64_t(SpriteQuadOpaque[right]) << 32;
    uint64_t pixels;
    std::memcpy(&pixels, SpriteLineBuffer + x, 8);
    pixels = (colours & opaque) | (pixels & ~opaque);
    std::memcpy(SpriteLineBuffer + x, &pixels, 8);
    SpriteLineGroups |= uint64_t(1) << (x >> 3) | uint64_t(1) << ((x + 7) >> 3);
  }
  SpriteZeroInList = 0;
  SpriteLineReady = 1;
}

// Eight pixels at a time: a sprite pixel (bit 7 clear) replaces the background pixel unless
// it is behind the background (bit 6) and the background pixel is opaque (its bit 6 clear).
void MergeSpriteLine(uint8_t* line) {
  if (!SpriteLineReady) return;
  SpriteLineReady = 0;
  if (RenderDisable & 1) return;
  constexpr uint64_t kBit6 = 0x4040404040404040ull;
  // Groups 0-31 are the line; group 32 is the part of sprites beyond its right edge.
  const uint64_t shownGroups = (PpuMask & 0x04) ? 0xFFFFFFFFull : 0xFFFFFFFEull;
  for (uint64_t groups = SpriteLineGroups & shownGroups; groups; groups &= groups - 1) {
    const int x = 8 * std::countr_zero(groups);
    uint64_t sprite, background;
    std::memcpy(&sprite, SpriteLineBuffer + x, 8);
    if (sprite == 0x8080808080808080ull) continue;
    std::memcpy(&background, line + x, 8);
    const uint64_t shown = ((~sprite >> 1) & (~sprite | background)) & kBit6;
    const uint64_t mask = (shown >> 6) * 0xFF;
    background = (sprite & mask) | (background & ~mask);
    std::memcpy(line + x, &background, 8);
  }
}
