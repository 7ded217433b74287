// Sound rendering: sound time, the wave buffers, the mix tables, the channel renderers and
// the per-frame flush that turns the APU's state into the frame's samples; and the six
// slots through which expansion sound chips share the same time base and buffers.
#pragma once

#include <cstdint>

// ---- Expansion sound chips -------------------------------------------------------------

// Filled by a board's (or the disk system's, or the NSF player's) sound chip; every slot is
// null when unused. All six are cleared at game load after releaseSoundChip has run.
struct ExpansionSoundHooks {
  // Low quality, at the frame end after the APU renderers and before filtering: render up
  // to the present into LqWaveBuffer, then set the chip's positions to carry (0-15).
  void (*endFrameLowQuality)(int carry);
  // High quality, after decimation and before the volume stage: add count output-rate
  // samples into buffer.
  void (*mixIntoOutput)(int32_t* buffer, int count);
  // High quality, at the frame end after the APU renderers and before the mix: render up
  // to the present into the low 16 bits of HqWaveBuffer.
  void (*endFrameHighQuality)();
  // High quality, after the buffer was shifted down: set the chip's positions to position.
  void (*rebaseHighQuality)(int position);
  // The rate or quality changed: reselect the chip's renderers (runs before LqCyclesPerStep
  // and LqPositionDivisor are recomputed).
  void (*soundSettingsChanged)();
  // Game load: release the chip (before all six slots are cleared).
  void (*releaseSoundChip)();
};
extern ExpansionSoundHooks ExpansionSound;

// Game load: runs releaseSoundChip when set, then clears all six slots.
void ReleaseExpansionSound();

// ---- Sound time and buffers ------------------------------------------------------------

constexpr int32_t kHqWaveBufferSize = 40000;  // one value per CPU cycle of sound time
constexpr int32_t kLqWaveBufferSize = 2560;   // one value per output sample
constexpr int32_t kSoundBufferSize = 2560;

// Sound time = SoundCycleOffset + CpuTimestamp: CPU cycles since the first value of the
// current wave buffer. SoundCycleOffset carries what the buffer keeps into the next frame.
extern int32_t SoundCycleOffset;
// High quality: bits 24-31 square index (0-30), 16-23 TND index (0-202), 0-15 the sum of
// the expansion chips' direct values.
extern int32_t HqWaveBuffer[kHqWaveBufferSize];
extern int32_t LqWaveBuffer[kLqWaveBufferSize];
extern int32_t SoundBuffer[kSoundBufferSize];  // the frame's finished samples, 16-bit range
extern int32_t SoundSampleCount;

// Position reached by each renderer. Low quality: 1/16 output samples (squares share entry
// 0, triangle/noise/DMC entry 2). High quality: a cycle index into HqWaveBuffer.
extern int32_t ApuRenderPos[5];
// Low-quality position = (sound time << 16) / LqPositionDivisor, in 1/16 output samples.
extern uint32_t LqPositionDivisor;
// CPU cycles per 1/16 output sample, in 1/131072 cycle.
extern int32_t LqCyclesPerStep;

// The five renderer slots; the APU runs the affected one before each change.
enum : int32_t { RenderSquare1 = 0, RenderSquare2, RenderTriangle, RenderNoise, RenderDmc };
using ApuRenderer = void (*)();
extern ApuRenderer ApuRenderers[5];
inline void RunApuRenderer(int32_t slot) { ApuRenderers[slot](); }

extern int32_t SquareMixTable[32];
extern int32_t TndMixTable[203];

// Renderer state of the channels (not saved). ResetApu sets the counters.
struct ApuRenderState {
  int32_t squareHqCounter[2];
  int32_t squareLqCounter[2];
  int32_t triangleHqCounter;
  int32_t triangleLqCounter;
  int32_t triangleLqLevel;  // 3 x level
  int32_t noiseHqCounter;
  int32_t noiseLqCounter;
};
extern ApuRenderState ApuRender;

// The present sound time in low-quality position units (1/16 output samples), computed
// signed and clamped to the buffer: sound time moved below 0 (a DMC bit rendered at a
// cycle carried over a frame boundary) counts as 0, and the result never reaches past the
// last slot of LqWaveBuffer. Chips use it for their low-quality renders.
int32_t LqSoundPosition();
// The present sound time in high-quality units (a cycle index into HqWaveBuffer), clamped
// to 0 .. kHqWaveBufferSize.
int32_t HqSoundPosition();

// ---- Interfaces ------------------------------------------------------------------------

// Once per frame after the picture unit's frame: completes the rendering, mixes, filters
// into SoundBuffer, hands the samples to the WAV log and returns their number.
int ApuFlushFrame();
// *out := SoundBuffer; returns SoundSampleCount.
int GetSoundBuffer(int32_t** out);
// 0 (sound off) or 8000-96000 Hz; any other rate keeps 44100. Then SetupSound.
void SetSoundRate(int rate);
// 0 low, 1 high, 2 highest (clamped). Then SetupSound.
void SetSoundQuality(int quality);
// Percent; read by the output filter each frame.
void SetSoundVolume(int percent);
void SetLowPass(int on);
// Chooses the renderers, builds the mix tables, sets up the filter and the low-quality time
// base for the rate, quality and video system; restarts all render positions at 0.
void SetupSound();
