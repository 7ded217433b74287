// The channel renderers behind ApuRenderers, and the sound module's own helpers.
#pragma once

#include <cstdint>

constexpr int32_t kMinSoundRate = 8000;
constexpr int32_t kMaxSoundRate = 96000;

// 0 or 8000-96000; anything else 44100.
int32_t ValidSoundRate(int32_t rate);
// 0-2.
int32_t ValidSoundQuality(int32_t quality);

void RenderNothing();
// Low quality: both squares at once (slots 0 and 1), triangle, noise and DMC at once
// (slots 2-4), into LqWaveBuffer at 1/16-sample resolution.
void RenderSquaresLq();
void RenderTndLq();

// High quality: the five per-cycle renderers into HqWaveBuffer, and the frame end (mix,
// decimation, the kept tail moved to the front). Returns the sample count.
void SelectHighQualityRenderers();
int32_t FlushFrameHighQuality();

// A square is silent with a period below 8 (ultrasonic on hardware, muted), above 11 bits,
// when an upward sweep would overflow, or with its length counter at 0. Both qualities.
bool SquareAudible(int32_t square);
// The volume of envelope unit 0-2: the constant volume, or the decay level.
int32_t EnvelopeOutput(int32_t unit);

// Clocks the noise shift register once (mode bit from 0x400E bit 7).
inline uint16_t ClockNoiseShift(uint16_t shift, uint8_t mode) {
  int32_t feedback = mode & 0x80 ? ((shift >> 14) ^ (shift >> 8)) & 1 : ((shift >> 14) ^ (shift >> 13)) & 1;
  return uint16_t(((shift << 1) | feedback) & 0x7FFF);
}

// 0-15: the triangle's 32-step ramp, down then up.
inline int32_t TriangleLevel(int32_t phase) {
  int32_t level = phase & 15;
  return (phase & 16) ? level : level ^ 15;
}
