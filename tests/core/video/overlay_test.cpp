// Overlay geometry on plain byte images: the message band and its text, the status icons,
// the slot boxes and the input display, and their guards at extreme drawn-line ranges.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/machine/machine.h"
#include "core/ppu/font.h"
#include "core/ppu/palette.h"
#include "core/ppu/png.h"
#include "core/ppu/video.h"
#include "video_fixture.h"

namespace {

constexpr uint8_t kFill = 0x2A;
constexpr uint8_t kDark = (kFill & 0x0F) | 0xC0;

class Overlay : public video_test::VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    CoreSettings.lastLine = 231;
    image.assign(kFrameBufferSize, kFill);
  }
  uint8_t At(int row, int col) const { return image[row * 256 + col]; }
  std::vector<uint8_t> image;
};

TEST_F(Overlay, TextUsesTheGlyphBits) {
  image.assign(kFrameBufferSize, 0);
  DrawText(&image[10 * 256 + 20], 256, "Hi", 7);
  for (int c = 0; c < 2; c++)
    for (int j = 0; j < 8; j++)
      for (int k = 0; k < 8; k++) {
        bool set = FontGlyphs[uint8_t("Hi"[c])][j] >> k & 1;
        ASSERT_EQ(At(10 + j, 20 + c * 8 + k), set ? 7 : 0) << c << j << k;
      }
}

TEST(Font, EveryCodeButBlankOnesHasPixels) {
  for (int code = 0; code < 256; code++) {
    uint64_t bits = 0;
    for (int j = 0; j < 8; j++) bits |= uint64_t(FontGlyphs[code][j]) << (8 * j);
    if (code == 0 || code == ' ' || code == 255)
      EXPECT_EQ(bits, 0u) << code;
    else
      EXPECT_NE(bits, 0u) << code;
  }
}

TEST_F(Overlay, MessageBandAndCentredText) {
  ShowMessage("%s", "");
  EXPECT_EQ(MessageFrames, 180);
  DrawMessage(image.data());
  EXPECT_EQ(MessageFrames, 179);
  const int top = 231 - 20;
  const int inset[14] = {81, 49, 30, 17, 8, 3, 0, 0, 3, 8, 17, 30, 49, 81};
  for (int i = 0; i < 14; i++) {
    for (int x = 0; x < 256; x++) {
      bool inside = x >= inset[i] && x <= 255 - inset[i];
      ASSERT_EQ(At(top + i, x), inside ? kDark : kFill) << i << " " << x;
    }
  }
  for (int x = 0; x < 256; x++) {
    EXPECT_EQ(At(top - 1, x), kFill);
    EXPECT_EQ(At(top + 14, x), kFill);
  }
  // Four characters: columns 112-143, rows top + 3 to top + 10, colour 4 where the font is set.
  image.assign(kFrameBufferSize, kFill);
  ShowMessage("W%d", 123);
  DrawMessage(image.data());
  int set = 0;
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++)
      if (At(y, x) == 4) {
        set++;
        ASSERT_TRUE(y >= top + 3 && y < top + 11 && x >= 112 && x < 144) << y << " " << x;
      }
  EXPECT_GT(set, 20);
}

TEST_F(Overlay, MessagesAreCutTo79CharactersAndCountDown) {
  ShowMessage("%s", std::string(100, 'x').c_str());
  EXPECT_EQ(std::strlen(MessageText), 79u);
  MessageFrames = 2;
  PutSkippedFrame();
  EXPECT_EQ(MessageFrames, 1);
  DrawMessage(image.data());
  DrawMessage(image.data());
  EXPECT_EQ(MessageFrames, 0);
  ShowMessage("again");
  ClearMessage();
  EXPECT_EQ(MessageFrames, 0);
}

TEST_F(Overlay, StatusIconsShadowThenColour) {
  const int b = 231;
  DrawStatusIcon(image.data(), 2);  // recording: a disc
  // Row 5 of the icon runs over columns 0-13: colour at one row up and one column right.
  for (int col = 0; col < 14; col++) EXPECT_EQ(At(b - 28 + 5, 240 + col), 4) << col;
  EXPECT_EQ(At(b - 28 + 5, 254), kFill);
  EXPECT_EQ(At(b - 27 + 14, 239 + 5), 0);  // the shadow's last row shows below the icon
  EXPECT_EQ(At(b - 28 + 0, 240 + 4), kFill);

  image.assign(kFrameBufferSize, kFill);
  DrawStatusIcon(image.data(), 1);  // playing: 8 columns at the middle row
  for (int col = 0; col < 8; col++) EXPECT_EQ(At(b - 28 + 7, 240 + col), 4);
  EXPECT_EQ(At(b - 28 + 7, 239), 0);  // shadow of the row above, left of the icon
  EXPECT_EQ(At(b - 28 + 7, 248), kFill);
  EXPECT_EQ(At(b - 28 + 0, 240), 4);

  image.assign(kFrameBufferSize, kFill);
  DrawStatusIcon(image.data(), 3);  // paused: two bars
  EXPECT_EQ(At(b - 28 + 3, 242), 4);
  EXPECT_EQ(At(b - 28 + 3, 249), 4);
  EXPECT_EQ(At(b - 28 + 3, 246), kFill);

  image.assign(kFrameBufferSize, kFill);
  DrawStatusIcon(image.data(), 0);
  EXPECT_EQ(image, std::vector<uint8_t>(kFrameBufferSize, kFill));
}

TEST_F(Overlay, SlotBoxes) {
  int32_t used[10] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  DrawSlotIndicator(image.data(), used, 5);
  const int top = 231 - 34;
  // Slot j (1-9) at column 22 j - 4, slot 0 last (column 216).
  auto boxLeft = [](int slot) { return 22 * (slot == 0 ? 10 : slot) - 4; };
  // Border colour 0, the inside of a used slot colour 3, of an empty one darkened picture.
  EXPECT_EQ(At(top, boxLeft(3) + 10), 0);
  EXPECT_EQ(At(top + 6, boxLeft(3)), 0);
  EXPECT_EQ(At(top + 1, boxLeft(3) + 1), 3);
  EXPECT_EQ(At(top + 1, boxLeft(4) + 1), kDark);
  EXPECT_EQ(At(top + 1, boxLeft(9) + 19), 3);
  EXPECT_EQ(At(top + 1, boxLeft(0) + 1), kDark);
  // The digit is drawn in colour 1 inside every box.
  for (int slot = 0; slot < 10; slot++) {
    int ones = 0;
    for (int y = 1; y < 12; y++)
      for (int x = 1; x < 20; x++) ones += At(top + y, boxLeft(slot) + x) == 1;
    EXPECT_GT(ones, 5) << slot;
  }
  // The selected slot is framed in colour 4, the others not.
  for (int x = 0; x < 21; x++) {
    EXPECT_EQ(At(top, boxLeft(5) + x), 4);
    EXPECT_EQ(At(top + 12, boxLeft(5) + x), 4);
  }
  for (int y = 1; y < 12; y++) EXPECT_EQ(At(top + y, boxLeft(5) + 20), 4);
  EXPECT_EQ(At(top, boxLeft(6) + 5), 0);
  // Nothing outside the boxes' rows.
  for (int x = 0; x < 256; x++) {
    EXPECT_EQ(At(top - 1, x), kFill);
    EXPECT_EQ(At(top + 13, x), kFill);
  }
}

TEST_F(Overlay, InputDisplayBoxes) {
  // Pad 0: A; pad 1: Right and Start.
  DrawInputDisplay(image.data(), 2, 0x01u | (0x88u << 8));
  const int top = 231 - 9;
  auto box = [&](int pad, int r, int c) { return At(top + r, 20 + 56 * pad + c); };
  EXPECT_EQ(box(0, 0, 10), kDark);  // darkened area
  EXPECT_EQ(box(0, 4, 3), 3);       // cross centre
  EXPECT_EQ(box(0, 5, 31), 4);      // A pressed
  EXPECT_EQ(box(0, 4, 30), kDark);  // A's corner left out
  EXPECT_EQ(box(0, 5, 25), 3);      // B not pressed
  EXPECT_EQ(box(1, 4, 7), 4);       // Right
  EXPECT_EQ(box(1, 5, 18), 4);      // Start
  EXPECT_EQ(box(1, 1, 4), 3);       // Up not pressed
  EXPECT_EQ(At(top - 1, 20), kFill);
  EXPECT_EQ(At(top, 20 + 56 * 2), kFill);  // no third box
  EXPECT_EQ(At(top + 9, 20), kFill);
  // More than four pads draw four.
  image.assign(kFrameBufferSize, kFill);
  DrawInputDisplay(image.data(), 7, 0);
  EXPECT_EQ(At(top, 20 + 56 * 3), kDark);
  EXPECT_EQ(At(top, 20 + 56 * 3 + 34), kFill);
}

TEST_F(Overlay, AdjustBarIsUncalledAndSafe) {
  AdjustMode = 1;
  NtscHue = 10;
  AdjustBarFrames = 1;
  DrawAdjustBar(image.data());
  EXPECT_EQ(AdjustBarFrames, 0);
  EXPECT_EQ(At(194, 0), 0x85);
  EXPECT_EQ(At(194, 18), 0x85);
  EXPECT_EQ(At(194, 20), kFill);
  EXPECT_EQ(At(198, 20), 0x85);
  EXPECT_EQ(At(198, 21), kFill);
  AdjustMode = 0;
  NtscHue = 72;
}

// Drawn-line ranges from a hostile configuration: every overlay and the screenshot stay in
// rows 0-255 of a buffer of exactly the frame's size (the sanitizer build checks each access).
TEST_F(Overlay, ExtremeDrawnLinesStayInsideTheBuffer) {
  video_test::LoadGameIn("extremes");
  const int32_t ranges[][2] = {{0, 0},     {239, 239}, {-5000, 100000}, {300, -7}, {INT32_MIN, INT32_MAX},
                               {240, 240}, {19, 19},   {35, 35},        {8, 231}};
  int32_t used[10] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
  for (auto& r : ranges) {
    SCOPED_TRACE(std::to_string(r[0]) + ".." + std::to_string(r[1]));
    SetScanlineRanges(r[0], r[1], r[0], r[1]);
    EXPECT_GE(CoreSettings.firstLine, 0);
    EXPECT_LE(CoreSettings.firstLine, CoreSettings.lastLine);
    EXPECT_LE(CoreSettings.lastLine, 239);
    for (int32_t last : {r[1], CoreSettings.lastLine}) {
      CoreSettings.lastLine = last;  // as if set behind the setter's back
      std::vector<uint8_t> frame(kFrameBufferSize, kFill);
      ShowMessage("%s", std::string(79, 'M').c_str());
      DrawMessage(frame.data());
      DrawStatusIcon(frame.data(), 2);
      DrawSlotIndicator(frame.data(), used, 4);
      DrawInputDisplay(frame.data(), 4, 0xFFFFFFFFu);
    }
    SetScanlineRanges(r[0], r[1], r[0], r[1]);
    ScreenshotRequested = 1;
    PutFrame();
    PutSkippedFrame();
  }
}

}  // namespace
