// The cursor images the pointing devices draw over the finished picture: the light gun's
// crosshair and the arrow of the Hyper Shot gun and the drawing tablet.
#include "core/input/input.h"
#include "core/ppu/video.h"

namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 240;

// 1 = overlay colour 0, 2 = overlay colour 1, 3 = the picture's colour inverted.
constexpr char kCrosshair[13][14] = {
    "......1......", "......2......", "......1......", "......2......", ".............",
    "......3......", "1212.333.2121", "......3......", ".............", "......2......",
    "......1......", "......2......", "......1......",
};

// 1 = plain colour 0 (0x80), 2 = plain colour 1 (0x81).
constexpr char kPointer[19][12] = {
    "1..........", "11.........", "121........", "1221.......", "12221......", "122221.....", "1222221....",
    "12222221...", "122222221..", "1222222221.", "12222211111", "1221221....", "121.1221...", "11..1221...",
    "1....1221..", ".....1221..", "......1221.", "......1221.", ".......11..",
};

// The mouse may leave the window on any side, so every pixel is tested against all four
// edges of the picture.
template <int Rows, int Columns, typename Paint>
void DrawImage(uint8_t* frame, const char (&image)[Rows][Columns], int32_t left, int32_t top, Paint paint) {
  SettleBackBuffer();
  for (int32_t r = 0; r < Rows; r++) {
    int64_t y = int64_t(top) + r;
    if (y < 0 || y >= kHeight) continue;
    for (int32_t c = 0; c < Columns - 1; c++) {
      int64_t x = int64_t(left) + c;
      if (x < 0 || x >= kWidth) continue;
      char p = image[r][c];
      if (p != '.') paint(frame[y * kWidth + x], p);
    }
  }
}

}  // namespace

void DrawCrosshair(uint8_t* frame, int32_t x, int32_t y) {
  if (!frame) return;
  DrawImage(frame, kCrosshair, x - 6, y - 6, [](uint8_t& pixel, char p) {
    if (p == '1')
      pixel = 0;
    else if (p == '2')
      pixel = 1;
    else
      pixel = uint8_t(0x80 + (63 - (pixel & 0x3F)));
  });
}

void DrawPointer(uint8_t* frame, int32_t x, int32_t y) {
  if (!frame || x > 255 || y > 239) return;
  DrawImage(frame, kPointer, x, y, [](uint8_t& pixel, char p) { pixel = p == '1' ? 0x80 : 0x81; });
}
