// Sprites: evaluated and fetched once at the end of each line for the next one, drawn into a
// line buffer, and merged into the next line after its background.
#include <cstring>

#include "core/board_hooks.h"
#include "core/cartridge.h"
#include "core/ppu.h"

uint8_t SpriteList[64 * 4];
uint8_t SpriteCount;
uint8_t SpriteZeroInList;
uint8_t SpriteLineBuffer[272];
int32_t SpriteLineReady;
int32_t SpriteZeroX = 0x100;
uint8_t SpriteZeroMask;

static uint8_t ReverseBits(uint8_t m) {
  m = uint8_t((m & 0xF0) >> 4 | (m & 0x0F) << 4);
  m = uint8_t((m & 0xCC) >> 2 | (m & 0x33) << 2);
  return uint8_t((m & 0xAA) >> 1 | (m & 0x55) << 1);
}

void FetchSpriteLine() {
  uint32_t line = uint32_t(CurrentScanline);
  uint32_t height = (PpuControl & 0x20) ? 16 : 8;
  uint32_t base = (PpuControl & 0x08) ? 0x1000 : 0;
  // The 8x8 base is what the idle fetches put on the bus; in 8x16 mode it reads as 0.
  uint32_t idleAddress = height == 16 ? 0 : base;
  uint8_t* const* pages =
      (Mmc5Rendering && (PpuAddressHook || ActiveChrPages == ChrPages)) ? Mmc5SpritePages
                                                                        : ChrPages;
  int count = 0;
  uint8_t zero = 0;
  for (int i = 0; i < 64; i++) {
    const uint8_t* s = SpriteRam + i * 4;
    uint32_t e = line - s[0];
    if (e >= height) continue;
    if (count == SpriteLimit) {
      PpuStatus |= 0x20;
      break;
    }
    uint8_t tile = s[1], attributes = s[2];
    uint32_t address = height == 16 ? ((tile & 0xFEu) << 4) + ((tile & 1u) << 12)
                                    : base + uint32_t(tile) * 16;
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

void RenderSpriteLine() {
  SpriteLineReady = 0;
  if (!SpriteCount) return;
  std::memset(SpriteLineBuffer, 0x80, 256);
  // From the last to the first, so that lower object numbers end up on top.
  for (int i = SpriteCount - 1; i >= 0; i--) {
    const uint8_t* entry = SpriteList + i * 4;
    uint8_t low = entry[0], high = entry[1], attributes = entry[2];
    uint32_t x = entry[3];
    uint8_t m = low | high;
    if (!m) continue;
    bool flip = attributes & 0x40;
    if (i == 0 && SpriteZeroInList && !(PpuStatus & 0x40)) {
      SpriteZeroMask = flip ? ReverseBits(m) : m;
      SpriteZeroX = int(x);
    }
    const uint8_t* colours = PaletteRam + 16 + ((attributes & 3) << 2);
    uint8_t behind = (attributes & 0x20) ? 0x40 : 0;
    for (uint32_t k = 0; k < 8; k++) {
      uint32_t v = ((low >> (7 - k)) & 1) | (((high >> (7 - k)) & 1) << 1);
      if (!v) continue;
      SpriteLineBuffer[flip ? x + 7 - k : x + k] = colours[v] | behind;
    }
  }
  SpriteZeroInList = 0;
  SpriteLineReady = 1;
}

void MergeSpriteLine(uint8_t* line) {
  if (!SpriteLineReady) return;
  SpriteLineReady = 0;
  if (RenderDisable & 1) return;
  for (int x = (PpuMask & 0x04) ? 0 : 8; x < 256; x += 4) {
    uint32_t group;
    std::memcpy(&group, SpriteLineBuffer + x, 4);
    if (group == 0x80808080u) continue;
    for (int k = x; k < x + 4; k++) {
      uint8_t s = SpriteLineBuffer[k];
      if (s & 0x80) continue;
      // A sprite behind the background shows only through transparent background.
      if (!(s & 0x40) || (line[k] & 0x40)) line[k] = s;
    }
  }
}
