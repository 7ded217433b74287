// The NSF player's screen: the file's texts, the song number and a picture of the frame's
// sound in one of three forms, and song selection from the pads.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/apu/sound.h"
#include "core/input/input.h"
#include "core/loaders/nsf.h"
#include "core/machine/machine.h"
#include "core/ppu/video.h"

namespace {

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 240;
constexpr uint8_t kVisualiserColour = 3;
constexpr uint8_t kTextColour = 6;
constexpr double kPi = 3.14159265358979323846;

void Plot(uint8_t* frame, int32_t x, int32_t y) {
  if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) frame[y * kWidth + x] = kVisualiserColour;
}

// Sample of column x (0-255) spread over the frame's samples, in lines: the output volume is
// taken out again, so the picture has the same size at any volume setting; a full-scale
// sample moves about 120 lines.
double ColumnSample(const int32_t* samples, int32_t count, int32_t x) {
  if (!samples || count <= 0 || CoreSettings.soundVolume <= 0) return 0.0;
  int32_t index = static_cast<int32_t>((static_cast<int64_t>(x) * count) >> 8);
  double value = static_cast<double>(samples[index]) * 100.0 / CoreSettings.soundVolume;
  double lines = value * 120.0 / 32768.0;
  // A filter overshoot or a loud chip never sends a point far off the picture.
  if (lines > 240.0) lines = 240.0;
  if (lines < -240.0) lines = -240.0;
  return lines;
}

int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

void DrawWave(uint8_t* frame, const int32_t* samples, int32_t count) {
  int32_t previous = 142 + Round(ColumnSample(samples, count, 0));
  for (int32_t x = 0; x < kWidth; x++) {
    int32_t y = 142 + Round(ColumnSample(samples, count, x));
    // Joined to the previous column, so the wave reads as one line.
    int32_t low = y < previous ? y : previous;
    int32_t high = y < previous ? previous : y;
    if (high - low > 1) low++, high--;
    for (int32_t row = low; row <= high; row++) Plot(frame, x, row);
    Plot(frame, x, y);
    previous = y;
  }
}

void DrawCircle(uint8_t* frame, const int32_t* samples, int32_t count) {
  for (int32_t x = 0; x < kWidth; x++) {
    // Kept inside the picture, so a loud passage flattens the curve at the edges.
    double radius = 60.0 + ColumnSample(samples, count, x) / 2.0;
    if (radius < 0.0) radius = 0.0;
    if (radius > 118.0) radius = 118.0;
    double angle = 2.0 * kPi * x / kWidth;
    Plot(frame, 128 + Round(radius * std::sin(angle + kPi / 2)), 120 + Round(radius * std::sin(angle)));
  }
}

// Each column becomes a point of the wave laid across the centre, turned about it by an
// angle that grows every frame.
void DrawTurningFigure(uint8_t* frame, const int32_t* samples, int32_t count) {
  for (int32_t x = 0; x < kWidth; x++) {
    double across = static_cast<double>(x - 128);
    double up = -ColumnSample(samples, count, x);
    double angle = std::atan2(up, across) + Nsf.visualiserAngle;
    double radius = std::sqrt(across * across + up * up);
    Plot(frame, 128 + Round(radius * std::sin(angle + kPi / 2)), 120 + Round(radius * std::sin(angle)));
  }
  Nsf.visualiserAngle = std::fmod(Nsf.visualiserAngle + kPi / 256, 2.0 * kPi);
}

void DrawCentred(uint8_t* frame, int32_t line, const char* text) {
  size_t length = strnlen(text, kNsfTextSize);
  int32_t x = 128 - 4 * static_cast<int32_t>(length);
  if (x < 0) x = 0;
  DrawText(frame + line * kWidth + x, kWidth, text, kTextColour);
}

// Newly pressed buttons only; the first that applies is taken.
void TakePads() {
  uint8_t pads = AnyPadPressed();
  uint8_t pressed = static_cast<uint8_t>(pads & ~Nsf.previousPads);
  Nsf.previousPads = pads;
  if ((pressed & PAD_RIGHT) && Nsf.currentSong < Nsf.songCount) {
    NsfChangeSong(1);
  } else if ((pressed & PAD_LEFT) && Nsf.currentSong > 1) {
    NsfChangeSong(-1);
  } else if (pressed & PAD_UP) {
    NsfChangeSong(10);
  } else if (pressed & PAD_DOWN) {
    NsfChangeSong(-10);
  } else if (pressed & PAD_START) {
    NsfChangeSong(0);
  } else if (pressed & PAD_A) {
    Nsf.visualiserMode = (Nsf.visualiserMode + 1) % 3;
  }
}

}  // namespace

void DrawNsfScreen(uint8_t* frame) {
  if (!frame || !Nsf.screenEnabled) return;
  SettleBackBuffer();
  std::memset(frame, 0, kWidth * kHeight);

  int32_t* samples = nullptr;
  int32_t count = GetSoundBuffer(&samples);
  if (count > kSoundBufferSize) count = kSoundBufferSize;
  switch (Nsf.visualiserMode) {
    case 1:
      DrawCircle(frame, samples, count);
      break;
    case 2:
      DrawTurningFigure(frame, samples, count);
      break;
    default:
      DrawWave(frame, samples, count);
      break;
  }

  DrawCentred(frame, 10, Nsf.name);
  DrawCentred(frame, 26, Nsf.artist);
  DrawCentred(frame, 42, Nsf.copyright);
  DrawText(frame + 70 * kWidth + 108, kWidth, "Song:", kTextColour);
  char song[16];
  std::snprintf(song, sizeof song, "<%d/%d>", Nsf.currentSong, Nsf.songCount);
  DrawCentred(frame, 82, song);

  TakePads();
}
