// The MMC5 through the whole machine: the fixture draws a vertical split from ExRAM, switches
// the background bank from its line-counter IRQ, and then shows extended attributes; each
// picture is checked against the one the fixture's design gives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "boards/mmc5/mmc5.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

using rom_harness::kFrameHeight;
using rom_harness::kFrameWidth;

constexpr int kIrqLine = 160;
constexpr int kSplitTiles = 8;
// Palettes 0-2 of the fixture.
constexpr uint8_t kPalette[3][4] = {
    {0x0F, 0x16, 0x2A, 0x12}, {0x0F, 0x21, 0x27, 0x38}, {0x0F, 0x19, 0x1C, 0x15}};

// No emphasis: each pixel is its palette entry OR 0x80.
uint8_t Colour(int palette, int index) { return uint8_t(0x80 | kPalette[palette][index]); }

// Scene 0. Left of the split (tiles 0-7): ExRAM rows 0-15 hold tile $41 (colour 3 in split
// page 1), rows 16-29 tile $82 (colour 1), all with palette 1 from the ExRAM attributes.
// Right: tile 0 of background bank 0 (colour 1) above the IRQ line, of bank 1 (colour 2)
// below it; the IRQ line itself changes part-way and is not compared.
uint8_t SplitPixel(int x, int y) {
  if (x < kSplitTiles * 8) return (y >> 3) < 16 ? Colour(1, 3) : Colour(1, 1);
  return y < kIrqLine ? Colour(0, 1) : Colour(0, 2);
}

// Scene 1: each tile takes palette and 4 KB bank from its ExRAM byte: $41 is palette 1 with
// bank 1 (tile 0 colour 2), $82 palette 2 with bank 2, which the 8 KB of CHR fold to bank 0
// (tile 0 colour 1). The IRQ's bank switch does not reach these fetches.
uint8_t ExtendedPixel(int, int y) { return (y >> 3) < 16 ? Colour(1, 2) : Colour(2, 1); }

template <typename F>
void ExpectPicture(F expected, bool skipIrqLine) {
  const uint8_t* picture = rom_harness::LastFrame();
  ASSERT_NE(picture, nullptr);
  int wrong = 0;
  for (int y = 0; y < kFrameHeight; y++) {
    if (skipIrqLine && y == kIrqLine) continue;
    for (int x = 0; x < kFrameWidth; x++) {
      uint8_t want = expected(x, y);
      uint8_t got = picture[y * kFrameWidth + x];
      if (got != want && wrong++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(got) << " instead of " << int(want);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Mmc5Render, SplitScreenIrqAndExtendedAttributes) {
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("mmc5_split.nes")), nullptr) << rom_harness::JoinedLog();
  rom_harness::RunFrames(6);
  uint8_t irqs = rom_harness::Peek(0x11);
  for (int frame = 0; frame < 3; frame++) {
    SCOPED_TRACE(testing::Message() << "split frame " << frame);
    rom_harness::RunFrames(1);
    ExpectPicture(SplitPixel, true);
  }
  // One IRQ per frame, taken with the pending and in-frame flags set.
  EXPECT_EQ(uint8_t(rom_harness::Peek(0x11) - irqs), 3);
  EXPECT_EQ(rom_harness::Peek(0x12), 0xC0);

  RAM[0x10] = 1;  // scene 1 from the next vertical blank
  rom_harness::RunFrames(2);
  for (int frame = 0; frame < 2; frame++) {
    SCOPED_TRACE(testing::Message() << "extended-attribute frame " << frame);
    rom_harness::RunFrames(1);
    ExpectPicture(ExtendedPixel, false);
  }
  CloseGame();
}

}  // namespace
