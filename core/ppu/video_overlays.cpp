// Overlays drawn into a 256-wide frame after the picture: text, the message band, the
// status icons, the save-slot boxes and the input display. Every overlay is placed relative
// to the last drawn line and skipped when it would start above the buffer.
#include <cstring>

#include "core/machine/machine.h"
#include "core/ppu/font.h"
#include "core/ppu/video.h"

static constexpr int32_t kPitch = 256;

// Shown over the picture darkened: colour kept, moved into the all-emphasis range (0.75
// brightness), luminance row 0.
static inline void Darken(uint8_t* p) { *p = uint8_t((*p & 0x0F) | 0xC0); }

int32_t OverlayBottomRow() {
  // The drawn-line range comes from the configuration file: keep it inside the picture.
  int32_t b = CoreSettings.lastLine;
  return b < 0 ? 0 : (b > 239 ? 239 : b);
}

void DrawText(uint8_t* dest, int32_t pitch, const char* text, uint8_t colour) {
  for (int i = 0; i < 255 && text[i]; i++) {
    const uint8_t* glyph = FontGlyphs[uint8_t(text[i])];
    for (int j = 0; j < 8; j++)
      for (int k = 0; k < 8; k++)
        if (glyph[j] & (1 << k)) dest[i * 8 + j * pitch + k] = colour;
  }
}

// ---- Message --------------------------------------------------------------------------------

static const uint8_t kBandInset[14] = {81, 49, 30, 17, 8, 3, 0, 0, 3, 8, 17, 30, 49, 81};

void DrawMessage(uint8_t* frame) {
  if (MessageFrames <= 0) return;
  MessageFrames--;
  int32_t b = OverlayBottomRow();
  if (b < 20 || !frame) return;
  SettleBackBuffer();
  int32_t top = b - 20;
  for (int32_t i = 0; i < 14; i++) {
    uint8_t* row = frame + (top + i) * kPitch;
    for (int32_t x = kBandInset[i]; x <= 255 - kBandInset[i]; x++) Darken(row + x);
  }
  int32_t length = int32_t(strnlen(MessageText, kMessageTextSize - 1));
  // A text wider than the screen starts left of column 0 and wraps in from the row above;
  // it stays within the band's rows of the buffer.
  DrawText(frame + (top + 3) * kPitch + 128 - 4 * length, kPitch, MessageText, 4);
}

// ---- Status icons ---------------------------------------------------------------------------

struct IconRun {
  uint8_t row, first, end;  // columns first <= col < end
};
static constexpr uint8_t kIconEnd = 0x63;

static const IconRun kPlayingIcon[] = {
    {0, 0, 1}, {1, 0, 2}, {2, 0, 3},  {3, 0, 4},  {4, 0, 5},  {5, 0, 6},  {6, 0, 7},  {7, 0, 8},
    {8, 0, 7}, {9, 0, 6}, {10, 0, 5}, {11, 0, 4}, {12, 0, 3}, {13, 0, 2}, {14, 0, 1}, {kIconEnd, 0, 0},
};
static const IconRun kRecordingIcon[] = {
    {0, 5, 9},  {1, 3, 11}, {2, 2, 12},  {3, 1, 13},  {4, 1, 13},  {5, 0, 14},  {6, 0, 14}, {7, 0, 14},
    {8, 0, 14}, {9, 0, 14}, {10, 1, 13}, {11, 1, 13}, {12, 2, 12}, {13, 3, 11}, {14, 5, 9}, {kIconEnd, 0, 0},
};
static const IconRun kPausedIcon[] = {
    {0, 2, 5},  {0, 9, 12},  {1, 2, 5},  {1, 9, 12},  {2, 2, 5},  {2, 9, 12},  {3, 2, 5},        {3, 9, 12},
    {4, 2, 5},  {4, 9, 12},  {5, 2, 5},  {5, 9, 12},  {6, 2, 5},  {6, 9, 12},  {7, 2, 5},        {7, 9, 12},
    {8, 2, 5},  {8, 9, 12},  {9, 2, 5},  {9, 9, 12},  {10, 2, 5}, {10, 9, 12}, {11, 2, 5},       {11, 9, 12},
    {12, 2, 5}, {12, 9, 12}, {13, 2, 5}, {13, 9, 12}, {14, 2, 5}, {14, 9, 12}, {kIconEnd, 0, 0},
};

static void DrawIconPass(uint8_t* origin, const IconRun* runs, uint8_t colour) {
  for (const IconRun* r = runs; r->row != kIconEnd; r++)
    for (int32_t col = r->first; col < r->end; col++) origin[r->row * kPitch + col] = colour;
}

void DrawStatusIcon(uint8_t* frame, int32_t icon) {
  const IconRun* runs = icon == 1   ? kPlayingIcon
                        : icon == 2 ? kRecordingIcon
                        : icon == 3 ? kPausedIcon
                                    : nullptr;
  int32_t b = OverlayBottomRow();
  if (!runs || !frame || b < 28) return;
  SettleBackBuffer();
  // A shadow, then the icon one row up and one column right.
  DrawIconPass(frame + (b - 27) * kPitch + 239, runs, 0);
  DrawIconPass(frame + (b - 28) * kPitch + 240, runs, 4);
}

// ---- Save-slot boxes ------------------------------------------------------------------------

static constexpr int32_t kSlotWidth = 21;
static constexpr int32_t kSlotHeight = 13;
static constexpr int32_t kSlotStride = kSlotWidth * (kSlotHeight - 1);  // neighbours share a row
static constexpr uint8_t kSeeThrough = 0x83;
static uint8_t SlotImages[kSlotStride * 10 + kSlotWidth];
static bool SlotImagesReady = false;

// Slot boxes 1-9 then 0: a colour-0 border around the see-through inside, the slot's digit
// from the on-screen font in colour 1 with a colour-0 shadow below and to the right.
static void BuildSlotImages() {
  for (int32_t n = 0; n < 10; n++) {
    uint8_t* image = SlotImages + n * kSlotStride;
    for (int32_t y = 0; y < kSlotHeight; y++)
      for (int32_t x = 0; x < kSlotWidth; x++) {
        bool border = y == 0 || y == kSlotHeight - 1 || x == 0 || x == kSlotWidth - 1;
        image[y * kSlotWidth + x] = border ? 0x80 : kSeeThrough;
      }
    const uint8_t* glyph = FontGlyphs['0' + (n + 1) % 10];
    for (int32_t pass = 0; pass < 2; pass++) {
      int32_t shift = pass == 0 ? 1 : 0;
      for (int32_t j = 0; j < 8; j++)
        for (int32_t k = 0; k < 8; k++)
          if (glyph[j] & (1 << k))
            image[(2 + j + shift) * kSlotWidth + 7 + k + shift] = pass == 0 ? 0x80 : 0x81;
    }
  }
  SlotImagesReady = true;
}

void DrawSlotIndicator(uint8_t* frame, const int32_t hasFile[10], int32_t selected) {
  int32_t b = OverlayBottomRow();
  if (!frame || b < 35) return;
  if (!SlotImagesReady) BuildSlotImages();
  SettleBackBuffer();
  for (int32_t j = 1; j <= 10; j++) {
    int32_t slot = j % 10;
    const uint8_t* image = SlotImages + (j - 1) * kSlotStride;
    uint8_t* box = frame + (b - 34) * kPitch + 22 * j - 4;
    for (int32_t y = 0; y < kSlotHeight; y++)
      for (int32_t x = 0; x < kSlotWidth; x++) {
        uint8_t v = image[y * kSlotWidth + x];
        uint8_t* p = box + y * kPitch + x;
        if (v == kSeeThrough && !hasFile[slot])
          Darken(p);
        else
          *p = v ^ 0x80;
      }
    if (slot == selected) {
      for (int32_t x = 0; x < kSlotWidth; x++) box[x] = box[(kSlotHeight - 1) * kPitch + x] = 4;
      for (int32_t y = 1; y < kSlotHeight - 1; y++) box[y * kPitch] = box[y * kPitch + kSlotWidth - 1] = 4;
    }
  }
}

// ---- Input display --------------------------------------------------------------------------

struct ButtonShape {
  uint8_t top, left, height, width, roundCorners;
};
// Bit order of the pad byte: A, B, Select, Start, Up, Down, Left, Right.
static const ButtonShape kButtons[8] = {
    {4, 30, 4, 4, 1}, {4, 24, 4, 4, 1}, {5, 11, 2, 4, 0}, {5, 17, 2, 4, 0},
    {0, 3, 3, 3, 0},  {6, 3, 3, 3, 0},  {3, 0, 3, 3, 0},  {3, 6, 3, 3, 0},
};

static void FillBox(uint8_t* box, const ButtonShape& s, uint8_t colour) {
  for (int32_t y = 0; y < s.height; y++)
    for (int32_t x = 0; x < s.width; x++) {
      bool corner = (y == 0 || y == s.height - 1) && (x == 0 || x == s.width - 1);
      if (s.roundCorners && corner) continue;
      box[(s.top + y) * kPitch + s.left + x] = colour;
    }
}

void DrawInputDisplay(uint8_t* frame, int32_t pads, uint32_t padBytes) {
  if (pads > 4) pads = 4;
  int32_t b = OverlayBottomRow();
  if (!frame || pads <= 0 || b < 9) return;
  SettleBackBuffer();
  static const ButtonShape kCrossCentre = {3, 3, 3, 3, 0};
  for (int32_t p = 0; p < pads; p++) {
    uint8_t* box = frame + (b - 9) * kPitch + 20 + 56 * p;
    for (int32_t y = 0; y < 9; y++)
      for (int32_t x = 0; x < 34; x++) Darken(box + y * kPitch + x);
    FillBox(box, kCrossCentre, 3);
    uint8_t pad = uint8_t(padBytes >> (8 * p));
    for (int32_t bit = 0; bit < 8; bit++) FillBox(box, kButtons[bit], (pad >> bit) & 1 ? 4 : 3);
  }
}
