// Palette: the typed-in tables, the upload into the driver's 256 entries with emphasis, the
// choice of the 64 colours, the NTSC generator at tint 0 and the per-game palette file.
#include "core/ppu/palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "video_fixture.h"

namespace {

using video_test::Entry;
using video_test::LoadGameIn;
using video_test::Rgb;

class Palette : public video_test::VideoTest {};

Rgb Colour(const uint8_t* palette, int i) { return {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]}; }

uint8_t Scaled(uint8_t c, uint32_t factor) {
  uint32_t v = c * factor >> 15;
  return uint8_t(v > 255 ? 255 : v);
}

// CRC-32 of the colour tables as printed in the hardware notes (RRGGBB in entry order),
// worked out from the notes' text, not from the source.
TEST(PaletteTables, MatchTheNotes) {
  EXPECT_EQ(CalcCrc32(0, BuiltInPalette, kPaletteBytes), 0x4ee93e29u);
  EXPECT_EQ(CalcCrc32(0, &VsPalettes[0][0], 4 * kPaletteBytes), 0xc03804bdu);
}

TEST_F(Palette, UploadAfterLoadFillsEveryRange) {
  LoadGameIn("upload");
  const Rgb overlay[7] = {{0, 0, 0},   {252, 252, 208}, {0, 0, 0},    {116, 116, 144},
                          {190, 0, 0}, {51, 255, 51},   {49, 14, 200}};
  for (int i = 0; i < 7; i++) EXPECT_EQ(Entry(i), overlay[i]) << i;
  for (int i = 0; i < 64; i++) {
    Rgb c = Colour(BuiltInPalette, i);
    EXPECT_EQ(Entry(128 + i), c) << i;
    Rgb dim = {uint8_t(c[0] * 24576 >> 15), uint8_t(c[1] * 24576 >> 15), uint8_t(c[2] * 24576 >> 15)};
    EXPECT_EQ(Entry(192 + i), dim) << i;
  }
}

TEST_F(Palette, EmphasisEntriesFollowTheFactors) {
  LoadGameIn("emphasis");
  // Red, green and blue factors of emphasis values 1-6 from the hardware notes.
  const uint32_t factors[7][3] = {{0, 0, 0},
                                  {40599, 29982, 24346},
                                  {26017, 35586, 28901},
                                  {33390, 32112, 21397},
                                  {29655, 33619, 41844},
                                  {33521, 29753, 32079},
                                  {24281, 32342, 3309}};
  for (uint8_t d = 1; d <= 6; d++) {
    SetEmphasisPalette(d, 0);
    EXPECT_EQ(CurrentEmphasis, d);
    for (int i = 0; i < 64; i++) {
      Rgb c = Colour(BuiltInPalette, i);
      Rgb want = {Scaled(c[0], factors[d][0]), Scaled(c[1], factors[d][1]), Scaled(c[2], factors[d][2])};
      ASSERT_EQ(Entry(64 + i), want) << int(d) << " " << i;
    }
  }
  EXPECT_EQ(Entry(64 + 0x30)[0], 188);  // white's red under factor 24281: 255 x 24281 >> 15
  SetEmphasisPalette(1, 0);
  EXPECT_EQ(Entry(64 + 0x30)[0], 255);  // 315 clamped
  // The same value again, or a frame without emphasis, leaves the entries alone.
  ZELVD_SetPaletteEntry(64, 1, 2, 3);
  SetEmphasisPalette(1, 0);
  SetEmphasisPalette(0, 0);
  EXPECT_EQ(Entry(64), (Rgb{1, 2, 3}));
  EXPECT_EQ(CurrentEmphasis, 1);
  // Forced: rewritten for the value in force.
  SetEmphasisPalette(CurrentEmphasis, 1);
  EXPECT_EQ(Entry(64), (Rgb{Scaled(0x60, 40599), Scaled(0x60, 29982), Scaled(0x60, 24346)}));
}

// Which 64 colours a game gets: its own file, then NTSC colours (not for PAL machines or VS
// games), then the table (a VS game's own table).
TEST_F(Palette, SourcePriority) {
  std::string own(kPaletteBytes, '\0');
  for (uint32_t i = 0; i < kPaletteBytes; i++) own[i] = char(i + 1);
  struct Case {
    const char* name;
    bool gameFile, ntsc, vs, pal;
    int expect;  // 0 table, 1 game file, 2 NTSC, 3 VS table 2
  } cases[] = {
      {"plain", false, false, false, false, 0},  {"file", true, false, false, false, 1},
      {"filentsc", true, true, false, false, 1}, {"filevs", true, false, true, false, 1},
      {"ntsc", false, true, false, false, 2},    {"ntscpal", false, true, false, true, 0},
      {"ntscvs", false, true, true, false, 3},   {"vs", false, false, true, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadGameIn(c.name, c.gameFile ? own : "");
    ASSERT_NE(CurrentGame, nullptr);
    if (c.vs) {
      CurrentGame->type = GAME_VSUNI;
      PaletteTableIndex = 2;
    }
    if (c.pal) SetPalMode(1);
    SetNtscTintHue(c.ntsc, 56, 72);
    const uint8_t* want = c.expect == 0   ? BuiltInPalette
                          : c.expect == 1 ? reinterpret_cast<const uint8_t*>(own.data())
                          : c.expect == 2 ? NtscPalette
                                          : VsPalettes[1];
    EXPECT_EQ(std::memcmp(ActivePalette, want, kPaletteBytes), 0);
    for (int i = 0; i < 64; i++) ASSERT_EQ(Entry(128 + i), Colour(want, i)) << i;
    SetPalMode(0);
    SetNtscTintHue(0, 56, 72);
  }
}

TEST_F(Palette, ShortGameFileLeavesTheRestBlack) {
  LoadGameIn("first", std::string(kPaletteBytes, '\x7F'));
  LoadGameIn("short", "\x11\x22\x33\x44");
  EXPECT_EQ(GamePaletteLoaded, 1);
  EXPECT_EQ(Entry(128), (Rgb{0x11, 0x22, 0x33}));
  EXPECT_EQ(Entry(129), (Rgb{0x44, 0, 0}));
  for (int i = 2; i < 64; i++) ASSERT_EQ(Entry(128 + i), (Rgb{0, 0, 0})) << i;
  LoadGameIn("none");
  EXPECT_EQ(GamePaletteLoaded, 0);
  EXPECT_EQ(Entry(128), Colour(BuiltInPalette, 0));
}

TEST_F(Palette, CustomPaletteReplacesTheTable) {
  LoadGameIn("custom");
  uint8_t mine[kPaletteBytes];
  for (uint32_t i = 0; i < kPaletteBytes; i++) mine[i] = uint8_t(255 - i);
  SetCustomPalette(mine);
  EXPECT_EQ(Entry(128 + 5), Colour(mine, 5));
  SetCustomPalette(nullptr);
  EXPECT_EQ(Entry(128 + 5), Colour(BuiltInPalette, 5));
}

// With no colour signal (tint 0) every hue of a row is the row's grey: R = G = B =
// trunc(256 x luma) with the rows' luma 0.29, 0.45, 0.73, 0.9. Column 0 and 13 have their own
// greys (6/12, 9/12, 1, 1 and 0, 0.24, 0.47, 0.77, 256 clamped to 255); 14 and 15 are black.
TEST_F(Palette, NtscTintZeroGivesGreys) {
  LoadGameIn("ntscgrey");
  const uint8_t grey[4] = {74, 115, 186, 230};
  const uint8_t column0[4] = {128, 192, 255, 255};
  const uint8_t column13[4] = {0, 61, 120, 197};
  for (int hue : {0, 72, 128}) {
    SetNtscTintHue(1, 0, hue);
    for (int row = 0; row < 4; row++) {
      for (int column = 1; column <= 12; column++)
        ASSERT_EQ(Entry(128 + row * 16 + column), (Rgb{grey[row], grey[row], grey[row]}))
            << row << " " << column;
      EXPECT_EQ(Entry(128 + row * 16), (Rgb{column0[row], column0[row], column0[row]}));
      EXPECT_EQ(Entry(128 + row * 16 + 13), (Rgb{column13[row], column13[row], column13[row]}));
      EXPECT_EQ(Entry(128 + row * 16 + 14), (Rgb{0, 0, 0}));
      EXPECT_EQ(Entry(128 + row * 16 + 15), (Rgb{0, 0, 0}));
    }
  }
  // With colour, the hues of a row differ and 14-15 stay black.
  SetNtscTintHue(1, 128, 72);
  EXPECT_NE(Entry(128 + 16 + 1), Entry(128 + 16 + 7));
  EXPECT_EQ(Entry(128 + 14), (Rgb{0, 0, 0}));
}

TEST_F(Palette, NsfGamesGetOnlyTheOverlayColours) {
  LoadGameIn("nsf");
  CurrentGame->type = GAME_NSF;
  ZELVD_SetPaletteEntry(128, 9, 9, 9);
  SelectPalette();
  EXPECT_EQ(ActivePalette, nullptr);
  EXPECT_EQ(Entry(128), (Rgb{9, 9, 9}));
  EXPECT_EQ(Entry(4), (Rgb{190, 0, 0}));
  SetEmphasisPalette(3, 1);  // nothing to scale
  EXPECT_EQ(Entry(128), (Rgb{9, 9, 9}));
  CurrentGame->type = GAME_CART;
}

}  // namespace
