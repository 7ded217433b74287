// Sprite-0 hit rules and the per-line sprite limit with its overflow flag.
#include <cstring>

#include "ppu_fixture.h"

namespace ppu_test {
namespace {

class SpriteTest : public PpuTest {
 protected:
  void SetUp() override {
    PpuTest::SetUp();
    // Tile 1: every pixel of colour 1; tile 0: transparent.
    std::memset(chr_ + 16, 0xFF, 8);
    uint8_t palette[32];
    for (int i = 0; i < 32; i++) palette[i] = uint8_t(i + 1);
    PokeVram(0x3F00, palette, 32);
    std::memset(SpriteRam, 0xF8, sizeof SpriteRam);
    DeadFrames = 0;
  }
  void FillBackground(uint8_t tile) {
    std::memset(nametables_[0], tile, 960);
    std::memset(nametables_[0] + 960, 0, 64);
  }
  void PlaceSprite(int i, uint8_t y, uint8_t tile, uint8_t attributes, uint8_t x) {
    uint8_t* o = SpriteRam + i * 4;
    o[0] = y;
    o[1] = tile;
    o[2] = attributes;
    o[3] = x;
  }
  void Render(uint8_t mask) {
    Write(0x2000, 0x00);
    Write(0x2005, 0);
    Write(0x2005, 0);
    Write(0x2001, mask);
    ResetRecording();
    RunFrame();
  }
};

TEST_F(SpriteTest, SpriteZeroHitRules) {
  struct Case {
    const char* name;
    uint8_t y, x, attributes, bgTile, mask;
    bool hit;
  };
  const Case cases[] = {
      {"opaque over opaque", 100, 40, 0x00, 1, 0x1E, true},
      {"over transparent background", 100, 40, 0x00, 0, 0x1E, false},
      {"behind the background still hits", 100, 40, 0x20, 1, 0x1E, true},
      {"at X 255", 100, 255, 0x00, 1, 0x1E, true},
      {"left column, background clipped", 100, 0, 0x00, 1, 0x1C, false},
      {"left column, only sprites clipped", 100, 0, 0x00, 1, 0x1A, true},
      {"sprites off", 100, 40, 0x00, 1, 0x0E, false},
      {"background off", 100, 40, 0x00, 1, 0x16, false},
      {"Y 238 shows on line 239", 238, 40, 0x00, 1, 0x1E, true},
      {"Y 239 is below the picture", 239, 40, 0x00, 1, 0x1E, false},
      {"flipped both ways", 100, 40, 0xC0, 1, 0x1E, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillBackground(c.bgTile);
    PlaceSprite(0, c.y, 1, c.attributes, c.x);
    Render(c.mask);
    EXPECT_EQ(bool(PpuStatus & 0x40), c.hit);
  }
}

TEST_F(SpriteTest, HitIsSeenDuringItsLine) {
  FillBackground(1);
  PlaceSprite(0, 60, 1, 0x00, 40);
  Render(0x1E);
  uint32_t line0 = 341 * 22;  // the first live frame has no short line
  int64_t first = -1;
  for (const Slice& s : Slices)
    if (s.status & 0x40) {
      first = s.startDot;
      break;
    }
  // Found when line 61 (the sprite's first line) finishes its visible dots.
  EXPECT_EQ(first, int64_t(line0 + 341 * 61 + 256));
}

TEST_F(SpriteTest, LowSpriteZeroDoesNotHitLineZeroOfTheNextFrame) {
  // Only tile row 0 is opaque; sprite 0 covers lines 235-239 over transparent background.
  FillBackground(0);
  std::memset(nametables_[0], 1, 32);
  PlaceSprite(0, 234, 1, 0x00, 100);
  Render(0x1E);
  EXPECT_FALSE(PpuStatus & 0x40);
  RunFrame();
  EXPECT_FALSE(PpuStatus & 0x40);
}

TEST_F(SpriteTest, NinthSpriteAndOverflowAtLimit8And64) {
  FillBackground(0);
  struct Case {
    int sprites, limit;
    bool ninthShown, overflow;
  };
  for (Case c : {Case{8, 8, false, false}, Case{9, 8, false, true}, Case{9, 64, true, true}}) {
    SCOPED_TRACE(c.sprites * 100 + c.limit);
    std::memset(SpriteRam, 0xF8, sizeof SpriteRam);
    for (int i = 0; i < c.sprites; i++) PlaceSprite(i + 1, 50, 1, uint8_t(i & 3), uint8_t(i * 16));
    DisableSpriteLimit(c.limit == 64);
    Render(0x1E);
    EXPECT_EQ(bool(PpuStatus & 0x20), c.overflow);
    // Sprite k sits at X 16k with palette k & 3 (entry 17 + 4 x (k & 3) holds that plus 1);
    // the backdrop is 17, the value last written at $3F10.
    uint8_t eighth = Row(51)[7 * 16], ninth = Row(51)[8 * 16];
    EXPECT_EQ(eighth, 0x80 | (17 + 4 * (7 & 3) + 1));
    EXPECT_EQ(ninth, c.ninthShown ? 0x80 | (17 + 4 * (8 & 3) + 1) : 0x80 | 17);
  }
}

TEST_F(SpriteTest, LowerObjectWinsEvenBehindTheBackground) {
  FillBackground(1);
  PlaceSprite(1, 80, 1, 0x20 | 0x01, 60);  // behind, lower number
  PlaceSprite(2, 80, 1, 0x02, 60);         // in front, higher number
  Render(0x1E);
  // Background colour 1 + 1 = entry 1 shows: the front sprite is hidden by the first one.
  EXPECT_EQ(Row(81)[62], 0x80 | 2);
}

}  // namespace
}  // namespace ppu_test
