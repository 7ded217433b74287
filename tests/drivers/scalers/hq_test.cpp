// hq2x and hq3x: flat areas stay flat, the all-alike neighbourhood's formulas, the colour
// difference thresholds at their edges, smoothing of a diagonal edge, turned and mirrored
// images, one-pixel-wide images, canaries around every destination row, argument checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "drivers/common/magnifiers/hq2x.h"
#include "drivers/common/magnifiers/hq3x.h"
#include "drivers/common/magnifiers/hq_common.h"

namespace {

struct Channels {
  uint32_t r, g, b;
};
Channels Split(uint16_t p) { return {(p >> 11) * 8u, ((p >> 5) & 63) * 4u, (p & 31) * 8u}; }
uint16_t Pack(uint32_t r5, uint32_t g6, uint32_t b5) { return static_cast<uint16_t>((r5 << 11) | (g6 << 5) | b5); }

// A weighted mean worked out channel by channel from the RGB565 values.
uint32_t Mean(std::initializer_list<std::pair<uint32_t, uint16_t>> terms) {
  uint32_t total = 0, r = 0, g = 0, b = 0;
  for (auto [w, p] : terms) {
    const Channels c = Split(p);
    total += w, r += w * c.r, g += w * c.g, b += w * c.b;
  }
  return ((r / total) << 16) | ((g / total) << 8) | (b / total);
}

struct Picture {
  uint32_t width, height;
  std::vector<uint16_t> pixels;
  uint16_t At(uint32_t x, uint32_t y) const { return pixels[y * width + x]; }
};

using Apply = void (*)(const uint16_t*, void*, uint32_t, uint32_t, uint32_t);
struct Magnifier {
  const char* name;
  uint32_t factor;
  Apply apply;
};
const Magnifier kHq2x = {"hq2x", 2, ApplyHq2x};
const Magnifier kHq3x = {"hq3x", 3, ApplyHq3x};
const Magnifier kBoth[] = {kHq2x, kHq3x};

constexpr uint32_t kUnwritten = 0xDEADBEEF;  // no colour has a non-zero top byte
constexpr uint32_t kSpare = 3;               // pixels after each row

class Hq : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(BuildHq2xTables(), 1);
    ASSERT_EQ(BuildHq3xTables(), 1);
  }
  static void TearDownTestSuite() {
    FreeHq2xTables();
    FreeHq3xTables();
  }
};

// Runs the magnifier into a destination with spare pixels after each row and a spare row
// after the image; checks that exactly the blocks were written. Returns [y][x] pixels.
std::vector<std::vector<uint32_t>> Magnify(const Magnifier& m, const Picture& pic) {
  const uint32_t outW = pic.width * m.factor, outH = pic.height * m.factor, pitch = outW + kSpare;
  std::vector<uint32_t> dst(static_cast<size_t>(pitch) * (outH + 1), kUnwritten);
  m.apply(pic.pixels.data(), dst.data(), pic.width, pic.height, pitch * 4);
  std::vector<std::vector<uint32_t>> out(outH, std::vector<uint32_t>(outW));
  for (uint32_t y = 0; y <= outH; y++) {
    for (uint32_t x = 0; x < pitch; x++) {
      const uint32_t v = dst[y * pitch + x];
      if (y < outH && x < outW) {
        EXPECT_EQ(v >> 24, 0u) << m.name << ": pixel " << x << "," << y << " not written";
        out[y][x] = v;
      } else {
        EXPECT_EQ(v, kUnwritten) << m.name << ": spare pixel " << x << "," << y << " written";
      }
    }
  }
  return out;
}

Picture Random(std::mt19937& rng, uint32_t w, uint32_t h, const std::vector<uint16_t>& colours) {
  Picture pic{w, h, std::vector<uint16_t>(w * h)};
  for (auto& p : pic.pixels) p = colours[rng() % colours.size()];
  return pic;
}

TEST_F(Hq, FlatImagesStayFlat) {
  std::mt19937 rng(5);
  const uint32_t sizes[][2] = {{1, 1}, {1, 4}, {4, 1}, {5, 3}, {7, 7}};
  for (const Magnifier& m : kBoth) {
    for (auto [w, h] : sizes) {
      const uint16_t colour = static_cast<uint16_t>(rng());
      const Picture pic{w, h, std::vector<uint16_t>(w * h, colour)};
      for (const auto& row : Magnify(m, pic))
        for (uint32_t v : row) EXPECT_EQ(v, HqColourOf(colour)) << m.name << " " << w << "x" << h;
    }
  }
}

// Neighbours that all differ in value from the centre but stay inside the thresholds: the
// formulas of the all-alike pattern, each neighbour's weight visible.
TEST_F(Hq, AlikeNeighboursUseTheBlendFormulas) {
  const uint16_t c5 = Pack(16, 32, 16);
  const uint16_t c[10] = {0,
                          Pack(16, 32, 17), Pack(16, 33, 16), Pack(17, 32, 16),
                          Pack(16, 32, 15), c5,               Pack(16, 31, 16),
                          Pack(15, 32, 16), Pack(16, 32, 18), Pack(17, 33, 16)};
  for (int k = 1; k <= 9; k++) ASSERT_FALSE(HqYuvDiffers(HqYuvOf(c[k]), HqYuvOf(c5))) << k;
  const Picture pic{3, 3, {c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]}};

  const auto two = Magnify(kHq2x, pic);
  EXPECT_EQ(two[2][2], Mean({{2, c5}, {1, c[4]}, {1, c[2]}}));
  EXPECT_EQ(two[2][3], Mean({{2, c5}, {1, c[2]}, {1, c[6]}}));
  EXPECT_EQ(two[3][2], Mean({{2, c5}, {1, c[8]}, {1, c[4]}}));
  EXPECT_EQ(two[3][3], Mean({{2, c5}, {1, c[6]}, {1, c[8]}}));

  const auto three = Magnify(kHq3x, pic);
  const uint32_t expected[3][3] = {
      {Mean({{2, c5}, {1, c[4]}, {1, c[2]}}), Mean({{3, c5}, {1, c[2]}}), Mean({{2, c5}, {1, c[2]}, {1, c[6]}})},
      {Mean({{3, c5}, {1, c[4]}}), HqColourOf(c5), Mean({{3, c5}, {1, c[6]}})},
      {Mean({{2, c5}, {1, c[8]}, {1, c[4]}}), Mean({{3, c5}, {1, c[8]}}), Mean({{2, c5}, {1, c[6]}, {1, c[8]}})}};
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < 3; x++) EXPECT_EQ(three[3 + y][3 + x], expected[y][x]) << x << "," << y;
}

TEST(HqColours, ThresholdsAreExclusive) {
  const uint32_t base = 0x808080;
  struct Case {
    int32_t delta;
    bool differs;
  } cases[] = {
      {0x300000, false}, {0x310000, true}, {-0x300000, false}, {-0x310000, true},
      {0x000700, false}, {0x000800, true}, {-0x000700, false}, {-0x000800, true},
      {0x000006, false}, {0x000007, true}, {-0x000006, false}, {-0x000007, true},
      {0x300706, false},  // every field at its limit at once is still alike
  };
  for (const Case& c : cases) {
    const uint32_t other = static_cast<uint32_t>(static_cast<int32_t>(base) + c.delta);
    EXPECT_EQ(HqYuvDiffers(base, other), c.differs) << std::hex << c.delta;
    EXPECT_EQ(HqYuvDiffers(other, base), c.differs) << std::hex << c.delta;
  }
}

TEST(HqColours, TablesFollowTheRgb565Layout) {
  EXPECT_EQ(HqColourOf(0xFFFF), 0xF8FCF8u);
  EXPECT_EQ(HqColourOf(0x0821), 0x080408u);
  // White: r 248, g 252, b 248; black; pure red (U below V's weight of red).
  EXPECT_EQ(HqYuvOf(0xFFFF), (187u << 16) | (128u << 8) | 129u);
  EXPECT_EQ(HqYuvOf(0x0000), (0u << 16) | (128u << 8) | 128u);
  EXPECT_EQ(HqYuvOf(0xF800), (62u << 16) | ((128u + 62u) << 8) | (128u - 31u));
}

// Real colour pairs at each field's limit: alike pairs blend like a flat neighbourhood, a
// step past the limit makes the lone pixel an edge that is kept.
TEST_F(Hq, ThresholdBoundariesInAnImage) {
  const uint16_t a = Pack(15, 31, 15);
  const uint32_t ya = HqYuvOf(a);
  auto fields = [](uint32_t y) {
    return std::array<int32_t, 3>{static_cast<int32_t>(y >> 16), static_cast<int32_t>((y >> 8) & 255),
                                  static_cast<int32_t>(y & 255)};
  };
  const auto fa = fields(ya);
  // For field f, a colour whose field differs by exactly d and whose other fields are alike.
  auto find = [&](int f, int32_t d) -> int32_t {
    const int32_t limits[3] = {0x30, 7, 6};
    for (uint32_t b = 0; b < 65536; b++) {
      const auto fb = fields(HqYuvOf(b));
      bool ok = fb[f] - fa[f] == d;
      for (int o = 0; o < 3 && ok; o++)
        if (o != f && std::abs(fb[o] - fa[o]) > limits[o]) ok = false;
      if (ok) return static_cast<int32_t>(b);
    }
    return -1;
  };
  // U moves in steps of 2 for RGB565 colours (red and blue are multiples of 8), so its
  // nearest pairs around the limit of 7 are 6 and 8.
  const int32_t limits[3] = {0x30, 7, 6};
  const int32_t deltas[3][2] = {{0x30, 0x31}, {6, 8}, {6, 7}};
  for (int f = 0; f < 3; f++) {
    for (int32_t d : deltas[f]) {
      const int32_t found = find(f, d);
      ASSERT_GE(found, 0) << "field " << f << " delta " << d;
      const uint16_t b = static_cast<uint16_t>(found);
      const Picture pic{3, 3, {a, a, a, a, b, a, a, a, a}};
      const uint32_t blend = Mean({{2, b}, {1, a}, {1, a}});
      const auto two = Magnify(kHq2x, pic);
      if (d <= limits[f]) {
        EXPECT_EQ(two[2][2], blend) << "field " << f << " alike at the limit";
      } else {
        EXPECT_NE(two[2][2], blend) << "field " << f << " past the limit";
        EXPECT_NE(two[2][2], HqColourOf(a)) << "field " << f << ": the lone pixel keeps its colour";
      }
    }
  }
}

TEST(HqColours, InterpolationRoutinesWorkPerChannel) {
  std::mt19937 rng(17);
  for (int i = 0; i < 1000; i++) {
    const uint16_t a = static_cast<uint16_t>(rng()), b = static_cast<uint16_t>(rng()), c = static_cast<uint16_t>(rng());
    const uint32_t ca = HqColourOf(a), cb = HqColourOf(b), cc = HqColourOf(c);
    EXPECT_EQ(HqMix31(ca, cb), Mean({{3, a}, {1, b}}));
    EXPECT_EQ(HqMix211(ca, cb, cc), Mean({{2, a}, {1, b}, {1, c}}));
    EXPECT_EQ(HqMix11(ca, cb), Mean({{1, a}, {1, b}}));
    EXPECT_EQ(HqMix71(ca, cb), Mean({{7, a}, {1, b}}));
    EXPECT_EQ(HqMix277(ca, cb, cc), Mean({{2, a}, {7, b}, {7, c}}));
  }
}

// Black above-left of the anti-diagonal, white below-right: a staircase edge.
TEST_F(Hq, DiagonalEdgeIsSmoothedAndFlatPartsStayFlat) {
  const uint32_t n = 8;
  const uint16_t dark = 0x0000, light = 0xFFFF;
  Picture pic{n, n, std::vector<uint16_t>(n * n)};
  for (uint32_t y = 0; y < n; y++)
    for (uint32_t x = 0; x < n; x++) pic.pixels[y * n + x] = x + y < n ? dark : light;
  for (const Magnifier& m : kBoth) {
    const auto out = Magnify(m, pic);
    const uint32_t f = m.factor;
    for (uint32_t y = 0; y < n; y++) {
      for (uint32_t x = 0; x < n; x++) {
        const uint32_t own = HqColourOf(pic.At(x, y));
        bool mixed = false, uniform = true;
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++) {
            const int nx = std::clamp(static_cast<int>(x) + dx, 0, static_cast<int>(n) - 1);
            const int ny = std::clamp(static_cast<int>(y) + dy, 0, static_cast<int>(n) - 1);
            if (pic.At(nx, ny) != pic.At(x, y)) uniform = false;
          }
        for (uint32_t by = 0; by < f; by++)
          for (uint32_t bx = 0; bx < f; bx++) {
            const uint32_t v = out[y * f + by][x * f + bx];
            if (uniform) {
              EXPECT_EQ(v, own) << m.name << " flat at " << x << "," << y;
            }
            if (v != HqColourOf(dark) && v != HqColourOf(light)) mixed = true;
            // The picture is symmetric about the diagonal, and so is the result.
            EXPECT_EQ(v, out[x * f + bx][y * f + by]) << m.name;
          }
        // Each pixel on the staircase (an edge pixel touching the other colour diagonally
        // and at two sides) gets some in-between colour.
        // (At the picture's corners the repeated border makes the edge look straight.)
        const bool inside = x > 0 && y > 0 && x + 1 < n && y + 1 < n;
        if (inside && (x + y == n - 1 || x + y == n)) {
          EXPECT_TRUE(mixed) << m.name << " edge at " << x << "," << y;
        }
      }
    }
  }
}

using Grid = std::vector<std::vector<uint32_t>>;
Grid TurnGrid(const Grid& g) {  // a quarter turn clockwise
  const size_t h = g.size(), w = g[0].size();
  Grid out(w, std::vector<uint32_t>(h));
  for (size_t y = 0; y < h; y++)
    for (size_t x = 0; x < w; x++) out[x][h - 1 - y] = g[y][x];
  return out;
}
Grid MirrorGrid(Grid g) {
  for (auto& row : g) std::reverse(row.begin(), row.end());
  return g;
}
Picture ToPicture(const Grid& g) {
  Picture pic{static_cast<uint32_t>(g[0].size()), static_cast<uint32_t>(g.size()), {}};
  for (const auto& row : g)
    for (uint32_t v : row) pic.pixels.push_back(static_cast<uint16_t>(v));
  return pic;
}
Grid ToGrid(const Picture& pic) {
  Grid g(pic.height, std::vector<uint32_t>(pic.width));
  for (uint32_t y = 0; y < pic.height; y++)
    for (uint32_t x = 0; x < pic.width; x++) g[y][x] = pic.At(x, y);
  return g;
}

// Every corner and edge of a block follows the same rules turned: a turned or mirrored
// picture magnifies to the turned or mirrored result, whatever the pattern.
TEST_F(Hq, TurnedAndMirroredPicturesGiveTurnedAndMirroredResults) {
  std::mt19937 rng(2024);
  // Far-apart colours and near ones (alike in YUV but of other values).
  const std::vector<uint16_t> colours = {0x0000, 0xFFFF, 0xF800, 0x07E0, Pack(16, 32, 16), Pack(16, 33, 17),
                                         Pack(20, 32, 16)};
  for (const Magnifier& m : kBoth) {
    for (int round = 0; round < 40; round++) {
      const Grid g = ToGrid(Random(rng, 6, 5, colours));
      const Grid out = Magnify(m, ToPicture(g));
      ASSERT_EQ(Magnify(m, ToPicture(TurnGrid(g))), TurnGrid(out)) << m.name << " round " << round;
      ASSERT_EQ(Magnify(m, ToPicture(MirrorGrid(g))), MirrorGrid(out)) << m.name << " round " << round;
    }
  }
}

// Width 1: the pixel is its own left and right neighbour, as in a picture of constant rows.
TEST_F(Hq, OnePixelWideImageUsesItselfAsSideNeighbours) {
  std::mt19937 rng(8);
  const std::vector<uint16_t> colours = {0x0000, 0xFFFF, 0x001F, 0xF800};
  for (const Magnifier& m : kBoth) {
    const Picture column = Random(rng, 1, 6, colours);
    Picture wide{3, 6, {}};
    for (uint16_t p : column.pixels) wide.pixels.insert(wide.pixels.end(), {p, p, p});
    const auto narrow = Magnify(m, column), full = Magnify(m, wide);
    for (uint32_t y = 0; y < narrow.size(); y++)
      for (uint32_t x = 0; x < m.factor; x++) EXPECT_EQ(narrow[y][x], full[y][m.factor + x]) << m.name;
  }
}

TEST_F(Hq, UnsuitableArgumentsWriteNothing) {
  const std::vector<uint16_t> src(16, 0x1234);
  for (const Magnifier& m : kBoth) {
    struct Case {
      const char* name;
      bool nullSrc;
      uint32_t width, height, pitchBytes;
    } cases[] = {
        {"null source", true, 4, 4, 64},
        {"zero width", false, 0, 4, 64},
        {"zero height", false, 4, 0, 64},
        {"pitch one pixel short", false, 4, 4, (4 * m.factor - 1) * 4},
    };
    for (const Case& c : cases) {
      std::vector<uint32_t> dst(256, kUnwritten);
      m.apply(c.nullSrc ? nullptr : src.data(), dst.data(), c.width, c.height, c.pitchBytes);
      EXPECT_EQ(dst, std::vector<uint32_t>(256, kUnwritten)) << m.name << ": " << c.name;
    }
    m.apply(src.data(), nullptr, 4, 4, 64);
  }
}

// Surfaces need not be 4-byte aligned: an odd start and an odd pitch give the same pixels.
TEST_F(Hq, UnalignedDestinationGetsTheSamePixels) {
  std::mt19937 rng(3);
  const Picture pic = Random(rng, 5, 4, {0x0000, 0xFFFF, 0x07E0, Pack(16, 32, 16)});
  for (const Magnifier& m : kBoth) {
    const auto aligned = Magnify(m, pic);
    const uint32_t rowBytes = pic.width * m.factor * 4, pitch = rowBytes + 3, rows = pic.height * m.factor;
    std::vector<uint8_t> bytes(1 + pitch * rows, 0xA5);
    m.apply(pic.pixels.data(), bytes.data() + 1, pic.width, pic.height, pitch);
    EXPECT_EQ(bytes[0], 0xA5);
    for (uint32_t y = 0; y < rows; y++) {
      for (uint32_t x = 0; x < pic.width * m.factor; x++) {
        uint32_t v;
        std::memcpy(&v, &bytes[1 + y * pitch + x * 4], 4);
        EXPECT_EQ(v, aligned[y][x]) << m.name << " " << x << "," << y;
      }
      for (uint32_t i = rowBytes; i < pitch && y + 1 < rows; i++) EXPECT_EQ(bytes[1 + y * pitch + i], 0xA5);
    }
  }
}

TEST(HqTables, ApplyWithoutTablesWritesNothingAndRebuildingWorks) {
  const std::vector<uint16_t> src(4, 0x1234);
  FreeHq2xTables();
  FreeHq2xTables();  // freeing twice is harmless
  std::vector<uint32_t> dst(64, kUnwritten);
  ApplyHq2x(src.data(), dst.data(), 2, 2, 16);
  EXPECT_EQ(dst, std::vector<uint32_t>(64, kUnwritten));
  ASSERT_EQ(BuildHq2xTables(), 1);
  ASSERT_EQ(BuildHq2xTables(), 1);  // already built: kept
  ApplyHq2x(src.data(), dst.data(), 2, 2, 16);
  EXPECT_EQ(dst[0], HqColourOf(0x1234));
  FreeHq2xTables();
  // hq3x keeps its own tables.
  ASSERT_EQ(BuildHq3xTables(), 1);
  FreeHq2xTables();
  ApplyHq3x(src.data(), dst.data(), 2, 2, 24);
  EXPECT_EQ(dst[0], HqColourOf(0x1234));
  FreeHq3xTables();
}

}  // namespace
