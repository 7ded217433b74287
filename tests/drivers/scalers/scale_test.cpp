// Scale2x, Scale3x and the whole-image front end: the neighbour rules on 3x3 images, random
// images of every pixel size against a per-pixel reference written from the rules, canaries
// around every destination row, and the argument checks.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "drivers/common/magnifiers/scale2x.h"
#include "drivers/common/magnifiers/scalebit.h"

namespace {

using Image = std::vector<std::vector<uint32_t>>;  // [y][x]

// Coordinates are clamped to the image, so a neighbour beyond an edge is the nearest edge pixel: x
// = -1 reads column 0, and y = h reads row h - 1. The image must have at least one row, since the
// width comes from img[0].
uint32_t At(const Image& img, int x, int y) {
  const int h = static_cast<int>(img.size()), w = static_cast<int>(img[0].size());
  x = x < 0 ? 0 : (x >= w ? w - 1 : x);
  y = y < 0 ? 0 : (y >= h ? h - 1 : y);
  return img[y][x];
}

// Reference Scale2x, one output pixel at a time.
Image Reference2x(const Image& img) {
  const int h = static_cast<int>(img.size()), w = static_cast<int>(img[0].size());
  Image out(2 * h, std::vector<uint32_t>(2 * w));
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      // B is above, D left, F right and H below the pixel E. At a border the missing neighbour is
      // E itself, so in column 0, where D equals E, e0 and e2 keep E's value whatever the other
      // neighbours are.
      const uint32_t B = At(img, x, y - 1), D = At(img, x - 1, y), E = At(img, x, y), F = At(img, x + 1, y),
                     H = At(img, x, y + 1);
      uint32_t e0 = E, e1 = E, e2 = E, e3 = E;
      // Nothing changes when up equals down or left equals right, which keeps straight lines
      // whole. The condition also limits the tests below: D == B and B == F cannot both hold,
      // because D != F, so at most two opposite corners change.
      if (B != H && D != F) {
        // With rows 020, 102, 010 the neighbours are B = 2, D = 1, F = 2 and H = 1. B == F sets e1
        // to 2, D == H sets e2 to 1, and the other two corners stay 0.
        e0 = D == B ? D : E;
        e1 = B == F ? F : E;
        e2 = D == H ? D : E;
        e3 = H == F ? F : E;
      }
      out[2 * y][2 * x] = e0, out[2 * y][2 * x + 1] = e1;
      out[2 * y + 1][2 * x] = e2, out[2 * y + 1][2 * x + 1] = e3;
    }
  }
  return out;
}

// Reference Scale3x.
Image Reference3x(const Image& img) {
  const int h = static_cast<int>(img.size()), w = static_cast<int>(img[0].size());
  Image out(3 * h, std::vector<uint32_t>(3 * w));
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const uint32_t A = At(img, x - 1, y - 1), B = At(img, x, y - 1), C = At(img, x + 1, y - 1);
      const uint32_t D = At(img, x - 1, y), E = At(img, x, y), F = At(img, x + 1, y);
      const uint32_t G = At(img, x - 1, y + 1), H = At(img, x, y + 1), I = At(img, x + 1, y + 1);
      uint32_t o[9] = {E, E, E, E, E, E, E, E, E};
      // The same guard as in Scale2x. Index 4 has no rule below, so the middle of the block is E
      // in every case.
      if (B != H && D != F) {
        o[0] = D == B ? D : E;
        // A side's middle pixel changes only if a corner next to it matches and the diagonal
        // neighbour at the side's other end differs from E. Rows 011, 100, 000 have D == B and C =
        // 1, so o[1] becomes 1; with 010 on top C equals E and o[1] stays 0.
        o[1] = ((D == B && E != C) || (B == F && E != A)) ? B : E;
        o[2] = B == F ? F : E;
        o[3] = ((D == B && E != G) || (D == H && E != A)) ? D : E;
        o[5] = ((B == F && E != I) || (H == F && E != C)) ? F : E;
        o[6] = D == H ? D : E;
        o[7] = ((D == H && E != I) || (H == F && E != G)) ? H : E;
        o[8] = H == F ? F : E;
      }
      // k / 3 is the row and k % 3 the column within the block, so k = 5 lands in the middle row's
      // last pixel.
      for (int k = 0; k < 9; k++) out[3 * y + k / 3][3 * x + k % 3] = o[k];
    }
  }
  return out;
}

// Fills the destination before each call; a byte outside the image that no longer has this value
// was written.
constexpr uint8_t kCanary = 0xA5;

// Runs ScaleImage on img packed at pixelSize bytes, into a destination with spare bytes after
// each row and spare rows after the image; checks the spare bytes and returns the pixels.
Image RunScale(int32_t factor, const Image& img, uint32_t pixelSize) {
  const uint32_t h = static_cast<uint32_t>(img.size()), w = static_cast<uint32_t>(img[0].size());
  const uint32_t srcPitch = w * pixelSize;  // rows without gaps: reading past them shows under ASan
  std::vector<uint8_t> src(static_cast<size_t>(srcPitch) * h);
  // Copies the first pixelSize bytes of each value, which on a little-endian machine are its low
  // bytes. Values must therefore fit in pixelSize bytes to survive the trip out and back.
  for (uint32_t y = 0; y < h; y++)
    for (uint32_t x = 0; x < w; x++) std::memcpy(&src[y * srcPitch + x * pixelSize], &img[y][x], pixelSize);
  // The 8 spare bytes keep the pitch a multiple of 1, 2 and 4, as wider pixels need: 3 pixels of 2
  // bytes at factor 2 give rowBytes 12 and dstPitch 20.
  const uint32_t rowBytes = w * factor * pixelSize, dstPitch = rowBytes + 8, rows = h * factor;
  std::vector<uint8_t> dst(static_cast<size_t>(dstPitch) * (rows + 1), kCanary);
  // There is no result to check here. A refused call leaves the canary bytes in place, and they
  // come back as pixels that fail the caller's comparison.
  ScaleImage(factor, dst.data(), dstPitch, src.data(), srcPitch, pixelSize, w, h);
  Image out(rows, std::vector<uint32_t>(w * factor));
  for (uint32_t y = 0; y <= rows; y++) {
    // Image rows are checked from the end of their pixels, the extra row after the image from its
    // first byte.
    for (uint32_t i = (y < rows ? rowBytes : 0); i < dstPitch; i++)
      EXPECT_EQ(dst[y * dstPitch + i], kCanary) << "byte " << i << " of row " << y;
    // The extra row holds no pixels, and out has no entry for it, so the loop must stop before
    // reading any.
    if (y == rows) break;
    for (uint32_t x = 0; x < w * factor; x++) {
      // Only pixelSize bytes are overwritten, so the rest must start at zero for v to equal the
      // reference value.
      uint32_t v = 0;
      std::memcpy(&v, &dst[y * dstPitch + x * pixelSize], pixelSize);
      out[y][x] = v;
    }
  }
  return out;
}

// Each digit is one pixel value, so "010" gives 0, 1, 0. Rows should be equally long, because the
// users of an Image take its width from the first row.
Image FromRows(std::initializer_list<const char*> rows) {
  Image img;
  for (const char* r : rows) {
    std::vector<uint32_t> row;
    for (const char* p = r; *p; p++) row.push_back(static_cast<uint32_t>(*p - '0'));
    img.push_back(row);
  }
  return img;
}

// The centre pixel's block of a 3x3 image.
std::vector<uint32_t> CentreBlock(const Image& out, int factor) {
  // The centre pixel is at (1, 1), so its block starts at (factor, factor): rows and columns 3 to
  // 5 for factor 3.
  std::vector<uint32_t> block;
  for (int y = 0; y < factor; y++)
    for (int x = 0; x < factor; x++) block.push_back(out[factor + y][factor + x]);
  return block;
}

// block must hold factor * factor values, 4 for Scale2x and 9 for Scale3x, since it is compared
// whole with CentreBlock's result.
struct RuleCase {
  const char* name;
  const char* rows[3];
  std::vector<uint32_t> block;  // the centre pixel's block, row by row
};

// The expected blocks are written by hand and do not go through Reference2x, so they check
// ScaleImage independently of the reference code.
TEST(Scale2x, NeighbourRulesGiveTheirBlocks) {
  const RuleCase cases[] = {
      {"flat", {"000", "000", "000"}, {0, 0, 0, 0}},
      {"isolated pixel stays whole", {"000", "010", "000"}, {1, 1, 1, 1}},
      {"left and up meet: top-left", {"010", "100", "000"}, {1, 0, 0, 0}},
      {"up and right meet: top-right", {"010", "001", "000"}, {0, 1, 0, 0}},
      {"left and down meet: bottom-left", {"000", "100", "010"}, {0, 0, 1, 0}},
      {"down and right meet: bottom-right", {"000", "001", "010"}, {0, 0, 0, 1}},
      {"up equals down: a line through", {"010", "100", "010"}, {0, 0, 0, 0}},
      {"left equals right: a line across", {"010", "101", "000"}, {0, 0, 0, 0}},
      {"two corners", {"020", "102", "010"}, {0, 2, 1, 0}},
  };
  for (const RuleCase& c : cases) {
    const Image img = FromRows({c.rows[0], c.rows[1], c.rows[2]});
    EXPECT_EQ(CentreBlock(RunScale(2, img, 1), 2), c.block) << c.name;
  }
}

// These cases separate the corner rule from the rules for side middles: the same matching pair
// appears with and without a diagonal neighbour that continues the edge.
TEST(Scale3x, NeighbourRulesGiveTheirBlocks) {
  const RuleCase cases[] = {
      {"flat", {"000", "000", "000"}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"isolated pixel stays whole", {"000", "010", "000"}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"left and up meet: the corner only", {"010", "100", "000"}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"the edge runs on above right: top middle too", {"011", "100", "000"}, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"the edge runs on below left: middle left too", {"010", "100", "100"}, {1, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"up and right meet, the edge on above left", {"110", "001", "000"}, {0, 1, 1, 0, 0, 0, 0, 0, 0}},
      {"down and right meet, the edge on below left", {"000", "001", "110"}, {0, 0, 0, 0, 0, 0, 0, 1, 1}},
      {"up equals down", {"010", "100", "010"}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const RuleCase& c : cases) {
    const Image img = FromRows({c.rows[0], c.rows[1], c.rows[2]});
    EXPECT_EQ(CentreBlock(RunScale(3, img, 1), 3), c.block) << c.name;
  }
}

// Values that agree in some bytes and not others, so a comparison must see whole pixels.
const std::vector<uint32_t> kValues[5] = {
    {}, {0, 1, 2}, {0x0000, 0x0100, 0x0001}, {}, {0x00000000, 0x01000000, 0x00010000, 0x00000001}};

Image RandomImage(std::mt19937& rng, uint32_t pixelSize, uint32_t w, uint32_t h) {
  // pixelSize must be 1, 2 or 4. The entries for 0 and 3 are empty lists, for which size() - 1
  // below would wrap around to a huge bound.
  const std::vector<uint32_t>& values = kValues[pixelSize];
  // Both bounds are inclusive, hence the - 1. The few values per list make equal neighbours
  // common, so the copying rules are met often.
  std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
  Image img(h, std::vector<uint32_t>(w));
  for (auto& row : img)
    for (auto& v : row) v = values[pick(rng)];
  return img;
}

TEST(ScaleImage, RandomImagesMatchThePerPixelReference) {
  // A fixed seed, so a failure can be repeated.
  std::mt19937 rng(1234);
  // Widths that take the 8-byte drivers for some pixel sizes and the plain ones for others.
  const uint32_t widths[] = {2, 3, 5, 8, 16, 20, 24, 33};
  // Height 2 is the smallest accepted, and there every row lies on a border.
  const uint32_t heights[] = {2, 3, 4, 7};
  for (uint32_t size : {1u, 2u, 4u}) {
    for (uint32_t w : widths) {
      for (uint32_t h : heights) {
        for (int round = 0; round < 3; round++) {
          const Image img = RandomImage(rng, size, w, h);
          const std::string where = "size " + std::to_string(size) + " " + std::to_string(w) + "x" +
                                    std::to_string(h);
          EXPECT_EQ(RunScale(2, img, size), Reference2x(img)) << where;
          EXPECT_EQ(RunScale(3, img, size), Reference3x(img)) << where;
          // Factor 4 needs at least 4 rows; the argument tests below expect height 3 to be
          // refused.
          if (h >= 4) {
            // Factor 4 is defined as Scale2x applied to its own result, so the reference is simply
            // run twice.
            EXPECT_EQ(RunScale(4, img, size), Reference2x(Reference2x(img))) << where;
          }
        }
      }
    }
  }
}

TEST(Scale2x, WordDriverAndPlainDriverAgree) {
  std::mt19937 rng(99);
  for (uint32_t count : {16u, 24u, 20u}) {  // 20 falls back to the plain driver
    std::vector<uint8_t> rows[3];
    for (auto& r : rows) {
      r.resize(count);
      // Three values only, so that neighbours often match and the drivers have corners to change.
      for (auto& v : r) v = static_cast<uint8_t>(rng() % 3);
    }
    // Each source row of count pixels yields two rows of twice the length, 40 bytes each for count
    // 20.
    std::vector<uint8_t> plain0(2 * count), plain1(2 * count), word0(2 * count), word1(2 * count);
    Scale2xRows8(plain0.data(), plain1.data(), rows[0].data(), rows[1].data(), rows[2].data(), count);
    Scale2xRows8Mmx(word0.data(), word1.data(), rows[0].data(), rows[1].data(), rows[2].data(), count);
    EXPECT_EQ(plain0, word0) << count;
    EXPECT_EQ(plain1, word1) << count;
  }
}

TEST(ScaleImage, TwoByTwoImageUsesItsOwnRowsAtTheBorders) {
  // Above the top row is the top row itself, left of the first column the column itself.
  const Image img = FromRows({"01", "10"});
  EXPECT_EQ(RunScale(2, img, 1), Reference2x(img));
  // Traced for the top-left 0: B and D are clamped to 0, F and H are 1. D == B copies a 0, H == F
  // sets the lower right to 1, so its block is 00 over 01.
  EXPECT_EQ(RunScale(2, img, 1), FromRows({"0011", "0101", "1010", "1100"}));
  EXPECT_EQ(RunScale(3, img, 1), Reference3x(img));
}

TEST(ScaleImage, UnsuitableArgumentsLeaveTheDestinationUntouched) {
  std::vector<uint8_t> src(64 * 8, 1);
  src[10] = 2;
  // Each case breaks one requirement. The pitches miss narrowly: 8 one-byte pixels doubled need 16
  // bytes and get 15, and a source row of 8 gets 7.
  struct Case {
    const char* name;
    int32_t factor;
    uint32_t dstPitch, srcPitch, size, width, height;
    bool nullSrc;
    size_t offset;  // destination misalignment
  } cases[] = {
      {"factor 5", 5, 256, 64, 1, 8, 8, false, 0},
      {"factor 1", 1, 256, 64, 1, 8, 8, false, 0},
      {"pixel size 3", 2, 256, 64, 3, 8, 4, false, 0},
      {"width 1", 2, 256, 64, 1, 1, 8, false, 0},
      {"height 1", 3, 256, 64, 1, 8, 1, false, 0},
      {"height 3 for factor 4", 4, 256, 64, 1, 8, 3, false, 0},
      {"zero size", 2, 256, 64, 1, 0, 0, false, 0},
      {"destination pitch too small", 2, 15, 64, 1, 8, 8, false, 0},
      {"source pitch too small", 3, 256, 7, 1, 8, 8, false, 0},
      {"odd pitch for 2-byte pixels", 2, 255, 64, 2, 8, 8, false, 0},
      {"misaligned 4-byte destination", 2, 256, 64, 4, 8, 8, false, 2},
      {"null source", 2, 256, 64, 1, 8, 8, true, 0},
  };
  for (const Case& c : cases) {
    // Large enough for the biggest request, factor 5 on 8 rows at pitch 256, which is 40 rows. A
    // call wrongly carried out would thus show as changed bytes inside the buffer.
    std::vector<uint8_t> dst(256 * 40, kCanary);
    ScaleImage(c.factor, dst.data() + c.offset, c.dstPitch, c.nullSrc ? nullptr : src.data(), c.srcPitch, c.size,
               c.width, c.height);
    EXPECT_EQ(dst, std::vector<uint8_t>(256 * 40, kCanary)) << c.name;
  }
  ScaleImage(2, nullptr, 256, src.data(), 64, 1, 8, 8);  // a null destination is not written
}

// 0 means supported and -1 not. The answer is stricter than ScaleImage itself: factor 2 with 20
// one-byte pixels gives -1 here, yet the random-image test expects correct output at that width.
// Factor 3 has no such width limit, as width 5 shows.
TEST(ScaleImage, CanScaleImageNamesTheSupportedShapes) {
  struct Case {
    int32_t factor;
    uint32_t size, width, height;
    int32_t result;
  } cases[] = {
      {2, 1, 16, 2, 0},  {2, 1, 8, 2, -1},  {2, 1, 20, 2, -1}, {2, 1, 24, 2, 0},  {2, 2, 8, 2, 0},
      {2, 2, 6, 2, -1},  {2, 4, 4, 2, 0},   {2, 4, 3, 2, -1},  {2, 1, 16, 1, -1}, {3, 1, 2, 2, 0},
      {3, 1, 1, 2, -1},  {3, 4, 5, 2, 0},   {4, 1, 16, 4, 0},  {4, 1, 16, 3, -1}, {5, 1, 16, 4, -1},
      {2, 3, 16, 4, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CanScaleImage(c.factor, c.size, c.width, c.height), c.result)
        << c.factor << " " << c.size << " " << c.width << "x" << c.height;
}

}  // namespace
