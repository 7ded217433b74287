// The blitter against an independent per-pixel reference: every surface format, scale and
// width, with canary bytes around each line and after the surface.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drivers/common/video/blit.h"

namespace {

// Describes one target pixel layout: its size in bytes and its red, green and blue masks, in that
// order. The tests pass these to InitBlitter, then set the palette, blit a known frame into a
// Surface and compare each pixel with ReferencePixel, which works from the same masks by a
// separate route. Init comes before SetBlitterPalette throughout, and both act on the one global
// Blitter.
struct Format {
  int32_t bytes;
  uint32_t masks[3];
};
const Format kRgb565 = {2, {0xF800, 0x07E0, 0x001F}};
const Format kRgb555 = {2, {0x7C00, 0x03E0, 0x001F}};
const Format kRgb24 = {3, {0xFF0000, 0x00FF00, 0x0000FF}};
const Format kXrgb = {4, {0xFF0000, 0x00FF00, 0x0000FF}};
// Red and blue trade places against kXrgb, so a blitter that assumed a fixed byte order instead of
// using the masks would fail on this format.
const Format kXbgr = {4, {0x0000FF, 0x00FF00, 0xFF0000}};

// Entries are four bytes: red, green, blue and a spare. The three ramps differ, so mixed-up
// components show. Blue wraps modulo 256, for example 7 * 37 = 259 is stored as 3.
std::vector<uint8_t> TestPalette() {
  std::vector<uint8_t> palette(1024);
  for (int i = 0; i < 256; i++) {
    palette[i * 4 + 0] = static_cast<uint8_t>(i);
    palette[i * 4 + 1] = static_cast<uint8_t>(255 - i);
    palette[i * 4 + 2] = static_cast<uint8_t>(i * 37);
    palette[i * 4 + 3] = 0x5A;  // the spare byte never reaches a pixel
  }
  return palette;
}

// The product term keeps rows from being plain shifted copies of each other, so a wrong row or
// column offset shows up. Values wrap modulo 256; x = 9, y = 4 gives 63 + 52 + 1 = 116.
std::vector<uint8_t> TestFrame() {
  std::vector<uint8_t> frame(256 * 240);
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 256; x++)
      frame[y * 256 + x] = static_cast<uint8_t>(x * 7 + y * 13 + (x >> 3) * (y >> 2));
  return frame;
}

// Written out from the masks, not from the blitter's shifts.
uint32_t ReferencePixel(const Format& f, const uint8_t* entry) {
  uint32_t pixel = 0;
  for (int c = 0; c < 3; c++) {
    // The mask must not be zero, since the search for its lowest set bit has no other end.
    uint32_t mask = f.masks[c];
    int low = 0;
    while (!((mask >> low) & 1)) low++;
    int bits = 0;
    while ((mask >> (low + bits)) & 1) bits++;
    uint32_t value = entry[c];
    // Keeps the top bits of the component. For green 0x82 with mask 0x07E0, low is 5 and bits is
    // 6, so 0x82 >> 2 = 0x20, which lands in the pixel as 0x0400.
    if (bits < 8) value >>= 8 - bits;
    pixel |= value << low;
  }
  return pixel;
}

constexpr uint8_t kCanary = 0xA5;

// A surface whose lines are followed by canary bytes, placed at an odd address, with canary
// bytes after its end.
struct Surface {
  std::vector<uint8_t> memory;
  uint32_t pitch;
  uint32_t lineBytes;
  uint32_t lines;
  // The byte skipped here is a canary too, and catches writes just before the first pixel.
  uint8_t* pixels() { return memory.data() + 1; }
  // The size uses the parameters because memory is declared first and so is initialised before
  // pitch, lineBytes and lines. Lines of 9 bytes with a gap of 4, two of them, take 1 + 26 + 16 =
  // 43 bytes.
  Surface(uint32_t lineBytes_, uint32_t lines_, uint32_t gap)
      : memory(1 + (lineBytes_ + gap) * lines_ + 16, kCanary),
        pitch(lineBytes_ + gap),
        lineBytes(lineBytes_),
        lines(lines_) {}
};

// With a gap of 0 the line loop checks nothing, and only the bytes before and after the surface
// count. A failed ASSERT leaves this helper alone; the calling test goes on.
void ExpectCanariesIntact(Surface& s) {
  EXPECT_EQ(s.memory[0], kCanary);
  for (uint32_t y = 0; y < s.lines; y++)
    for (uint32_t i = s.lineBytes; i < s.pitch; i++)
      ASSERT_EQ(s.pixels()[y * s.pitch + i], kCanary) << "after line " << y << " byte " << i;
  for (size_t i = 1 + s.pitch * s.lines; i < s.memory.size(); i++)
    ASSERT_EQ(s.memory[i], kCanary) << "after the surface";
}

class BlitHigh : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, so the global Blitter does not carry over into the
  // next one.
  void TearDown() override { ShutdownBlitter(); }
};

// The left shift is the position of the mask's lowest bit, and the right shift is 8 minus the
// mask's width: 0x07E0 starts at bit 5 and has 6 bits, giving 5 and 2.
TEST(BlitShifts, MaskShiftsFor565And555) {
  struct Case {
    uint32_t mask;
    int32_t left, right;
  } cases[] = {{0xF800, 11, 3}, {0x07E0, 5, 2},    {0x001F, 0, 3},  {0x7C00, 10, 3},
               {0x03E0, 5, 3},  {0xFF0000, 16, 0}, {0x0000FF, 0, 0}};
  for (const Case& c : cases) {
    // Starting from -1 exposes an output that is never written, since 0 is a valid shift.
    int32_t left = -1, right = -1;
    GetMaskShifts(c.mask, &left, &right);
    EXPECT_EQ(left, c.left) << std::hex << c.mask;
    EXPECT_EQ(right, c.right) << std::hex << c.mask;
  }
}

TEST_F(BlitHigh, PairTableHoldsTwoPixelsPerEntry) {
  ASSERT_EQ(InitBlitter(2, 0xF800, 0x07E0, 0x001F, 0, SPECIAL_NONE), 1);
  std::vector<uint8_t> palette(1024, 0);
  // Grey packs to 0x8410 in RGB565: 0x84 >> 3 = 16 for red and blue, 0x82 >> 2 = 32 for green. Its
  // index 0xFE also reaches the upper end of the table.
  const uint8_t red[4] = {255, 0, 0, 0}, green[4] = {0, 255, 0, 0}, grey[4] = {0x84, 0x82, 0x84, 0};
  std::memcpy(&palette[1 * 4], red, 4);
  std::memcpy(&palette[2 * 4], green, 4);
  std::memcpy(&palette[0xFE * 4], grey, 4);
  SetBlitterPalette(palette.data());
  // Low half: the index in the low byte (the left pixel of a little-endian pair).
  EXPECT_EQ(Blitter.lookup[0x0201], 0x07E0F800u);
  EXPECT_EQ(Blitter.lookup[0x0102], 0xF80007E0u);
  EXPECT_EQ(Blitter.lookup[0x0001], 0x0000F800u);
  EXPECT_EQ(Blitter.lookup[0xFEFE], 0x84108410u);
  EXPECT_EQ(Blitter.lookup[0x0000], 0u);
}

TEST_F(BlitHigh, Rgb555PairEntries) {
  ASSERT_EQ(InitBlitter(2, 0x7C00, 0x03E0, 0x001F, 0, SPECIAL_NONE), 1);
  std::vector<uint8_t> palette(1024, 0);
  palette[3 * 4 + 0] = 255;
  palette[3 * 4 + 2] = 255;
  SetBlitterPalette(palette.data());
  // Index 3 is in the high byte, so its colour, full red and blue or 0x7C1F, fills the high half.
  // The low half is index 0, black.
  EXPECT_EQ(Blitter.lookup[0x0300], 0x7C1F0000u);
}

TEST_F(BlitHigh, IndexedToHighMatchesTheReference) {
  const std::vector<uint8_t> palette = TestPalette();
  const std::vector<uint8_t> frame = TestFrame();
  const uint32_t lines = 224;
  const uint32_t first = 8;
  for (const Format* f : {&kRgb565, &kRgb555, &kRgb24, &kXrgb, &kXbgr}) {
    for (int32_t scale : {1, 2}) {
      for (uint32_t width : {256u, 240u}) {
        SCOPED_TRACE(testing::Message() << "bytes " << f->bytes << " masks " << std::hex << f->masks[0]
                                        << std::dec << " scale " << scale << " width " << width);
        // Each round sets the blitter up again without shutting it down first, so switching
        // formats on a live blitter is exercised as well.
        ASSERT_EQ(InitBlitter(f->bytes, f->masks[0], f->masks[1], f->masks[2], 0, SPECIAL_NONE), 1);
        SetBlitterPalette(palette.data());
        const uint32_t bpp = static_cast<uint32_t>(f->bytes);
        const uint32_t outWidth = width * static_cast<uint32_t>(scale);
        const uint32_t outLines = lines * static_cast<uint32_t>(scale);
        // A gap of 3 makes the pitch odd for the 2- and 4-byte formats, so line starts fall on
        // changing alignments.
        for (uint32_t gap : {0u, 3u}) {
          Surface s(outWidth * bpp, outLines, gap);
          // The narrower picture starts 8 columns in, which drops 8 columns on each side. The
          // source still advances 256 bytes per line.
          const uint8_t* src = frame.data() + first * 256 + (width == 240 ? 8 : 0);
          BlitIndexedToHigh(src, s.pixels(), width, lines, s.pitch, scale, scale);
          for (uint32_t y = 0; y < outLines; y++) {
            for (uint32_t x = 0; x < outWidth; x++) {
              // Integer division maps an output pixel back to its source: at scale 2, output 5,3
              // comes from column 2, row 1.
              uint8_t index = src[(y / scale) * 256 + x / scale];
              uint32_t want = ReferencePixel(*f, &palette[index * 4]);
              // Cleared first because only bpp bytes are copied; for 24-bit pixels the top byte
              // must stay 0 to match the reference. The copy also allows unaligned pixel
              // addresses.
              uint32_t got = 0;
              std::memcpy(&got, s.pixels() + y * s.pitch + x * bpp, bpp);
              ASSERT_EQ(got, want) << "pixel " << x << "," << y << " gap " << gap;
            }
          }
          ExpectCanariesIntact(s);
        }
      }
    }
  }
}

TEST_F(BlitHigh, IndexedTo8CopiesAndScales) {
  const std::vector<uint8_t> frame = TestFrame();
  for (int32_t scale : {1, 3}) {
    for (uint32_t width : {256u, 240u}) {
      const uint32_t lines = 200;
      Surface s(width * scale, lines * scale, 5);
      const uint8_t* src = frame.data() + 16 * 256 + (width == 240 ? 8 : 0);
      // No InitBlitter or palette comes first: indices pass through unchanged, and the special is
      // given as an argument.
      BlitIndexedTo8(src, s.pixels(), width, lines, s.pitch, scale, scale, 0, SPECIAL_NONE);
      for (uint32_t y = 0; y < lines * scale; y++)
        for (uint32_t x = 0; x < width * scale; x++)
          ASSERT_EQ(s.pixels()[y * s.pitch + x], src[(y / scale) * 256 + x / scale]) << x << "," << y;
      ExpectCanariesIntact(s);
    }
  }
}

TEST_F(BlitHigh, ScalerWithAnotherScaleDrawsNothing) {
  const std::vector<uint8_t> frame = TestFrame();
  Surface s(256 * 3, 240 * 3, 0);
  // Scale2x enlarges by 2, so a request for 3 by 3 must leave the surface untouched, with the
  // canary value in every byte.
  BlitIndexedTo8(frame.data(), s.pixels(), 256, 240, s.pitch, 3, 3, 0, SPECIAL_SCALE2X);
  for (uint32_t i = 0; i < s.pitch * s.lines; i++) ASSERT_EQ(s.pixels()[i], kCanary);
}

TEST_F(BlitHigh, HqRefusesEightBitTargetsAndBadSizes) {
  EXPECT_EQ(InitBlitter(1, 0, 0, 0, 0, SPECIAL_HQ2X), 0);
  EXPECT_EQ(Blitter.lookup, nullptr);
  EXPECT_EQ(InitBlitter(1, 0, 0, 0, 0, SPECIAL_NONE), 0);
  EXPECT_EQ(InitBlitter(5, 0, 0, 0, 0, SPECIAL_NONE), 0);
  // The target has 4 bytes per pixel, yet the lookup fields report 2, so code reading
  // Blitter.bytesPerPixel must not take it for the size of an output pixel with hq.
  EXPECT_EQ(InitBlitter(4, 0xFF0000, 0xFF00, 0xFF, 0, SPECIAL_HQ3X), 1);
  EXPECT_EQ(Blitter.bytesPerPixel, 2);  // hq's lookup works in RGB565
  EXPECT_EQ(Blitter.masks[0], 0xF800u);
}

// A uniform picture stays uniform through every special scaler, so these hold for the real
// magnifiers too: size, format conversion and bounds of each special path.
TEST_F(BlitHigh, SpecialScalersFillTheirSizeInTheTargetFormat) {
  std::vector<uint8_t> palette(1024, 0);
  const uint8_t colour[3] = {0xF8, 0x80, 0x28};  // exact in RGB565, so hq's rounding keeps it
  std::memcpy(&palette[9 * 4], colour, 3);
  std::vector<uint8_t> frame(256 * 240, 9);
  for (int32_t special : {SPECIAL_HQ2X, SPECIAL_SCALE2X, SPECIAL_HQ3X, SPECIAL_SCALE3X}) {
    for (const Format* f : {&kRgb565, &kRgb24, &kXrgb}) {
      SCOPED_TRACE(testing::Message() << "special " << special << " bytes " << f->bytes);
      ASSERT_EQ(InitBlitter(f->bytes, f->masks[0], f->masks[1], f->masks[2], 0, special), 1);
      SetBlitterPalette(palette.data());
      // The scales passed to the blit and the surface size all come from the special's own factor,
      // so they agree by construction.
      const uint32_t factor = static_cast<uint32_t>(SpecialScaleFactor(special));
      const uint32_t bpp = static_cast<uint32_t>(f->bytes);
      const uint32_t width = 240, lines = 100;
      Surface s(width * factor * bpp, lines * factor, 2);
      BlitIndexedToHigh(frame.data() + 8, s.pixels(), width, lines, s.pitch, static_cast<int32_t>(factor),
                        static_cast<int32_t>(factor));
      const uint32_t want = ReferencePixel(*f, colour);
      for (uint32_t y = 0; y < lines * factor; y++) {
        for (uint32_t x = 0; x < width * factor; x++) {
          uint32_t got = 0;
          std::memcpy(&got, s.pixels() + y * s.pitch + x * bpp, bpp);
          ASSERT_EQ(got, want) << x << "," << y;
        }
      }
      ExpectCanariesIntact(s);
    }
  }
}

TEST(BlitConvert, XrgbTo24LeavesTheRestOfEachLine) {
  // The top byte is dropped, as the 0xFF in the second pixel shows, and the rest are written blue,
  // green, red.
  const uint32_t src[6] = {0x00112233, 0xFF445566, 0x00778899, 0x00AABBCC, 0x00DDEEFF, 0x00010203};
  Surface s(3 * 3, 2, 4);
  ConvertXrgbTo24(src, s.pixels(), 3, 2, s.pitch);
  const uint8_t line0[9] = {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77};
  const uint8_t line1[9] = {0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01};
  EXPECT_EQ(std::memcmp(s.pixels(), line0, 9), 0);
  EXPECT_EQ(std::memcmp(s.pixels() + s.pitch, line1, 9), 0);
  ExpectCanariesIntact(s);
}

TEST(BlitConvert, XrgbTo16TakesComponentsFromTheirBytes) {
  int32_t left[3], right[3];
  const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
  for (int c = 0; c < 3; c++) GetMaskShifts(masks[c], &left[c], &right[c]);
  // GetMaskShifts assumes a component already in the low byte, so its byte position is added. Red
  // shifts right by 3 + 16 = 19 and left by 11: 0x00FF0000 becomes 0x1F, then 0xF800.
  right[0] += 16;  // red from bits 16-23, green from 8-15
  right[1] += 8;
  const uint32_t src[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  Surface s(3 * 2, 1, 2);
  // The right shifts go before the left ones here, the reverse of GetMaskShifts; swapped arrays
  // would still compile.
  ConvertXrgbTo16(src, s.pixels(), 3, 1, s.pitch, right, left);
  uint16_t got[3];
  std::memcpy(got, s.pixels(), 6);
  EXPECT_EQ(got[0], 0xF800);
  EXPECT_EQ(got[1], 0x07E0);
  EXPECT_EQ(got[2], 0x001F);
  ExpectCanariesIntact(s);
}

}  // namespace
