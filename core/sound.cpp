// Sound rendering: buffers, mix tables, the per-frame flush and the sound settings.
#include "core/sound.h"

#include "core/sound_filter.h"

// PLACEHOLDER(audio unit): rendering is being built.
ExpansionSoundHooks ExpansionSound;
int32_t SoundCycleOffset;
int32_t HqWaveBuffer[kHqWaveBufferSize];
int32_t LqWaveBuffer[kLqWaveBufferSize];
int32_t SoundBuffer[kSoundBufferSize];
int32_t SoundSampleCount;
int32_t ApuRenderPos[5];
// Starts at 1, not 0, so dividing by it is defined before anything sets it.
uint32_t LqPositionDivisor = 1;
int32_t LqCyclesPerStep;
static void RenderNothing() {}
// Filled with a do-nothing function so a call through any entry is valid from startup.
ApuRenderer ApuRenderers[5] = {RenderNothing, RenderNothing, RenderNothing, RenderNothing, RenderNothing};
int32_t SquareMixTable[32];
int32_t TndMixTable[203];
ApuRenderState ApuRender;

void ReleaseExpansionSound() {
  if (ExpansionSound.releaseSoundChip) ExpansionSound.releaseSoundChip();
  // Must follow the release call, because this reset overwrites the pointer that call goes
  // through.
  ExpansionSound = ExpansionSoundHooks{};
}
int32_t LqSoundPosition() { return 0; }
int32_t HqSoundPosition() { return 0; }
int ApuFlushFrame() { return 0; }
// Hands out the shared array itself, not a copy; out must not be null.
int GetSoundBuffer(int32_t** out) {
  *out = SoundBuffer;
  return SoundSampleCount;
}
void SetSoundRate(int) {}
void SetSoundQuality(int) {}
void SetSoundVolume(int) {}
void SetLowPass(int) {}
void SetupSound() {}
