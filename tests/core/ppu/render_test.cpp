// Static screens against a per-pixel reference written from the console's rules, and
// mid-line register changes through the catch-up.
#include <cstring>
#include <random>
#include <vector>

#include "ppu_fixture.h"

namespace ppu_test {
namespace {

struct Screen {
  uint8_t control, mask, scrollX, scrollY, palette[32];
  uint8_t sprites[8][4];
  int spriteCount;
};

class RenderTest : public PpuTest {
 protected:
  // Loads the screen through the registers the way a game does, then renders a frame.
  void Show(const Screen& s) {
    Write(0x2001, 0x00);
    PokeVram(0x3F00, s.palette, 32);
    std::memset(SpriteRam, 0xF8, sizeof SpriteRam);  // Y 248: off screen
    std::memcpy(SpriteRam, s.sprites, size_t(s.spriteCount) * 4);
    Write(0x2000, s.control);
    Write(0x2005, s.scrollX);
    Write(0x2005, s.scrollY);
    Write(0x2001, s.mask);
    DeadFrames = 0;
    RunFrame();
  }

  // The colour index a console shows at (x, y), from the picture unit's documented rules.
  uint8_t Reference(const Screen& s, const uint8_t* palette, int x, int y) {
    bool bgOn = s.mask & 0x08, spritesOn = s.mask & 0x10;
    int wx = ((s.control & 1) * 256 + s.scrollX + x) % 512;
    int wy = ((s.control & 2) / 2 * 240 + s.scrollY + y) % 480;
    int nt = wx / 256 + 2 * (wy / 240);
    int col = (wx % 256) / 8, row = (wy % 240) / 8;
    const uint8_t* page = nametables_[nt];
    int tile = page[row * 32 + col];
    int attribute = (page[0x3C0 + (row / 4) * 8 + col / 4] >> (((row % 4) / 2) * 4 + ((col % 4) / 2) * 2)) & 3;
    int bgBase = (s.control & 0x10) ? 0x1000 : 0;
    int bit = 7 - wx % 8;
    int bgValue = ((chr_[bgBase + tile * 16 + wy % 8] >> bit) & 1) |
                  (((chr_[bgBase + tile * 16 + wy % 8 + 8] >> bit) & 1) << 1);
    if (!bgOn || (x < 8 && !(s.mask & 0x02))) bgValue = 0;
    uint8_t colour = bgValue ? palette[attribute * 4 + bgValue] : palette[0];
    // Sprites: the first eight on the line in object order; the lowest with an opaque pixel
    // here decides, even when it is behind the background.
    int height = (s.control & 0x20) ? 16 : 8;
    int found = 0;
    for (int i = 0; i < s.spriteCount && spritesOn && y > 0; i++) {
      const uint8_t* o = s.sprites[i];
      int e = y - 1 - o[0];
      if (e < 0 || e >= height) continue;
      if (++found > 8) break;
      int dx = x - o[3];
      if (dx < 0 || dx > 7) continue;
      if (o[2] & 0x80) e = height - 1 - e;
      if (o[2] & 0x40) dx = 7 - dx;
      int address = height == 16 ? (o[1] & 1) * 0x1000 + (o[1] & 0xFE) * 16 + (e & 8) * 2 + (e & 7)
                                 : ((s.control & 0x08) ? 0x1000 : 0) + o[1] * 16 + e;
      int value = ((chr_[address] >> (7 - dx)) & 1) | (((chr_[address + 8] >> (7 - dx)) & 1) << 1);
      if (!value) continue;
      if (x < 8 && !(s.mask & 0x04)) break;  // clipped: background shows
      if (!(o[2] & 0x20) || !bgValue) colour = palette[16 + (o[2] & 3) * 4 + value];
      break;
    }
    if (s.mask & 0x01) colour &= 0x30;
    uint8_t emphasis = s.mask & 0xE0;
    return emphasis == 0xE0 ? (colour | 0xC0) : emphasis ? (colour | 0x40) : (colour | 0x80);
  }

  void Randomise(std::mt19937& rng, Screen* s) {
    auto byte = [&] { return uint8_t(rng()); };
    for (uint8_t& b : chr_) b = byte() & byte();  // some transparency
    for (auto& page : nametables_)
      for (uint8_t& b : page) b = byte();
    s->control = byte() & 0x3B;
    s->mask = uint8_t((byte() & 0xE7) | 0x08 | (rng() % 2 ? 0x10 : 0));
    s->scrollX = byte();
    s->scrollY = uint8_t(rng() % 240);
    for (uint8_t& p : s->palette) p = byte() & 0x3F;
    s->spriteCount = int(rng() % 9);
    for (int i = 0; i < s->spriteCount; i++) {
      s->sprites[i][0] = uint8_t(rng() % 240);
      s->sprites[i][1] = byte();
      s->sprites[i][2] = byte() & 0xE3;
      s->sprites[i][3] = byte();
    }
  }
};

TEST_F(RenderTest, StaticScreensMatchThePerPixelReference) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 24; round++) {
    SCOPED_TRACE(round);
    Screen s{};
    Randomise(rng, &s);
    if (round == 0) s.mask = 0x1E;  // plain: no clips, no emphasis
    // The same picture through the three fetch paths: plain, with a board's address hook,
    // and the MMC5's ordinary steps (its background and sprite pages mapped like ChrPages).
    ClearMmc5Values();
    PpuAddressHook = nullptr;
    if (round % 3 == 1) PpuAddressHook = [](uint32_t) {};
    if (round % 3 == 2) {
      static uint8_t exRam[1024];
      Mmc5Rendering = 1;
      Mmc5ExRam = exRam;
      Mmc5ChrData = chr_;
      Mmc5ChrMask4k = 1;
      for (int i = 0; i < 8; i++) Mmc5SpritePages[i] = Mmc5BackgroundPages[i] = chr_;
    }
    // Every other round the same CHR through 1 KB pages that lie in memory in reverse order,
    // as a board with 1 KB banks can map them.
    static uint8_t reversedPages[0x2000];
    if (round % 2 == 1) {
      for (uint32_t i = 0; i < 8; i++) {
        uint8_t* page = reversedPages + (7 - i) * kChrPageSize;
        std::memcpy(page, chr_ + i * kChrPageSize, kChrPageSize);
        ChrPages[i] = PageEntry(page, i * kChrPageSize);
      }
    }
    Show(s);
    ClearMmc5Values();
    PpuAddressHook = nullptr;
    for (int i = 0; i < 8; i++) ChrPages[i] = chr_;
    // The palette as written: entries 4, 8 and 12 (and their mirrors) follow entry 0.
    const uint8_t* palette = PaletteRam;
    int mismatches = 0;
    for (int y = 0; y < 240 && mismatches < 5; y++) {
      for (int x = 0; x < 256 && mismatches < 5; x++) {
        uint8_t expected = Reference(s, palette, x, y);
        if (Row(y)[x] != expected) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(Row(y)[x]) << ", expected "
                        << int(expected) << " (control " << int(s.control) << " mask "
                        << int(s.mask) << ")";
          mismatches++;
        }
      }
    }
  }
}

TEST_F(RenderTest, RenderingOffShowsBackdropInTheEmphasisRangeAndKeepsTheAddress) {
  uint8_t palette[1] = {0x2C};
  PokeVram(0x3F00, palette, 1);
  Write(0x2006, 0x21);
  Write(0x2006, 0x00);
  Write(0x2001, 0x20);  // emphasis bit, rendering off
  DeadFrames = 0;
  RunFrame();
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 256; x++) ASSERT_EQ(Row(y)[x], 0x6C) << x << "," << y;
  EXPECT_EQ(VramAddress, 0x2100u);
}

// A fine X change in the middle of a line shows from the next tile drawn after the
// catch-up; the tiles the beam has passed keep the old scroll.
TEST_F(RenderTest, MidLineScrollWriteChangesOnlyLaterTiles) {
  std::mt19937 rng(7);
  for (uint8_t& b : chr_) b = uint8_t(rng());
  for (auto& page : nametables_)
    for (uint8_t& b : page) b = uint8_t(rng());
  uint8_t palette[32];
  for (uint8_t& p : palette) p = uint8_t(rng() & 0x3F);
  const int line = 100;
  const uint32_t lineStart = 341 * 22 + 341 * line;  // first live frame: no short line yet
  // CPU cycle c ends at dot 3c; pick the cycle that ends at dot 130 of the line.
  const uint32_t cycle = (lineStart + 130) / 3;
  const int hardwareDot = int(cycle * 3 - lineStart);
  const int boundary = ((hardwareDot + 16) / 8 - 2) * 8;  // first pixel with the new scroll
  ASSERT_GT(boundary, 64);
  ASSERT_LT(boundary, 192);

  auto render = [&](bool midLine, uint8_t scrollX) {
    PpuPower();
    Write(0x2001, 0x00);
    PokeVram(0x3F00, palette, 32);
    Write(0x2000, 0x00);
    Write(0x2005, scrollX);
    Write(0x2005, 0x00);
    Write(0x2001, 0x0A);
    DeadFrames = 0;
    Script.clear();
    if (midLine) Script.insert({cycle, [] { Write(0x2005, 0x13); }});
    RunFrame();
    Script.clear();
    return std::vector<uint8_t>(Row(line), Row(line) + 256);
  };
  // Coarse X 2 in both: only fine X goes from 0 to 3.
  std::vector<uint8_t> before = render(false, 0x10);
  std::vector<uint8_t> after = render(false, 0x13);
  std::vector<uint8_t> mixed = render(true, 0x10);
  ASSERT_NE(before, after);
  for (int x = 0; x < 256; x++) {
    if (x < boundary)
      EXPECT_EQ(mixed[x], before[x]) << x;
    else
      EXPECT_EQ(mixed[x], after[x]) << x;
  }
}

// MMC5 ExRAM mode 1 with the split on: every tile comes from ExRAM (rows counted from the
// split scroll, wrapping at 30) with patterns from the split page. The heap ExRAM of exactly
// 1 KB lets the sanitizer build catch a read past its end (steps 32-33 of rows 28-29).
TEST_F(RenderTest, Mmc5SplitTakesTilesFromExRam) {
  std::mt19937 rng(5);
  for (uint8_t& b : chr_) b = uint8_t(rng());
  std::vector<uint8_t> exRam(1024);
  for (uint8_t& b : exRam) b = uint8_t(rng());
  uint8_t palette[32];
  for (uint8_t& p : palette) p = uint8_t(rng() & 0x3F);
  PokeVram(0x3F00, palette, 32);
  Mmc5Rendering = 1;
  Mmc5ExRam = exRam.data();
  Mmc5ChrData = chr_;
  Mmc5ChrMask4k = 1;
  Mmc5ExRamMode = 1;
  Mmc5SplitMode = 0x80;
  Mmc5SplitScroll = 3;
  Mmc5SplitPage = 1;  // patterns at $1000
  Write(0x2000, 0x00);
  Write(0x2005, 0);
  Write(0x2005, 0);
  Write(0x2001, 0x0A);
  DeadFrames = 0;
  RunFrame();
  for (int y = 0; y < 240; y++) {
    int r = ((y >> 3) + 3) & 31;
    if (r > 29) r -= 30;
    for (int x = 0; x < 256; x++) {
      int col = x >> 3;
      int tile = exRam[col | (r << 5)];
      int attribute = (exRam[0x3C0 + (col >> 2) + ((r & 0x1C) << 1)] >> ((col & 2) + ((r & 2) << 1))) & 3;
      const uint8_t* p = chr_ + 0x1000 + tile * 16 + (y & 7);
      int v = ((p[0] >> (7 - (x & 7))) & 1) | (((p[8] >> (7 - (x & 7))) & 1) << 1);
      uint8_t colour = v ? PaletteRam[attribute * 4 + v] : PaletteRam[0];
      ASSERT_EQ(Row(y)[x], colour | 0x80) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace ppu_test
