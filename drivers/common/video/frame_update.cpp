// The frame hand-off (see frame_update.h).
#include "drivers/common/video/frame_update.h"

#include <algorithm>

#include "core/apu/sound.h"
#include "core/machine/driver.h"
#include "drivers/common/pacing/pacing.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/sound/sound_ring.h"

FrameUpdateHooks FrameUpdate;
int32_t SkipCounter;
int32_t WindowInactive;
const int32_t* SoundSourceBase = SoundBuffer;
uint32_t SoundSourceSize = kSoundBufferSize;

namespace {

constexpr int32_t kTurboSpeed = 4096;
constexpr int32_t kBotInputShowEvery = 64;  // one frame in 65 is shown

uint32_t FreeSamples() { return FrameUpdate.soundFreeSamples ? FrameUpdate.soundFreeSamples() : 0; }

// Readable elements from source: what is left of the sample buffer after it. A pointer
// outside that buffer is trusted for the frame's own count only.
uint32_t ReadableFrom(const int32_t* source, int32_t count) {
  if (SoundSourceBase && source >= SoundSourceBase && source < SoundSourceBase + SoundSourceSize)
    return SoundSourceSize - static_cast<uint32_t>(source - SoundSourceBase);
  return count > 0 ? static_cast<uint32_t>(count) : 0;
}

void WriteSamples(const int32_t* source, uint32_t readable, int32_t step, int32_t count) {
  if (!FrameUpdate.writeSoundSamples || !source || count <= 0) return;
  FrameUpdate.writeSoundSamples(source, readable, step, count);
}

void Show(const uint8_t* frame) {
  SkipCounter = 0;
  if (FrameUpdate.blitFrame) FrameUpdate.blitFrame(frame);
  if (FrameUpdate.refreshMemWatch) FrameUpdate.refreshMemWatch();
}

void EventsAndInput() {
  if (FrameUpdate.processWindowEvents) FrameUpdate.processWindowEvents();
  if (FrameUpdate.updateInputs) FrameUpdate.updateInputs();
}

int32_t Paused() { return FrameUpdate.isPaused ? FrameUpdate.isPaused() : 0; }

// The oldest mode: every frame's sound written in chunks the size of the frame, which the
// ring's wait paces.
void WriteRemainingChunks(const int32_t* src, uint32_t readable, int32_t step, int32_t remaining,
                          int32_t count) {
  const bool newMode = !(SoundOptions & SOPT_OLD_UPDATE);
  int32_t passes = 0;
  while (remaining > 0 && count > 0) {
    WriteSamples(src, readable, step, std::min(count, remaining));
    if (newMode) {
      passes += 1;
      // From the third chunk on the speed is far below normal: hold the level rather than
      // repeat the same stretch of sound over and over.
      if (passes >= 3) HoldSoundLevel = 1;
    }
    remaining -= count;
    EventsAndInput();
  }
  HoldSoundLevel = 0;
}

}  // namespace

void UpdateFrame(const uint8_t* frame, const int32_t* sound, int32_t count) {
  const int32_t speed = (RunFlags & RUN_TURBO) ? kTurboSpeed : EmulationSpeed;
  const int32_t skipLimit = speed > kNormalSpeed ? speed / kNormalSpeed : 0;
  const int32_t outSamples =
      speed > 0 ? static_cast<int32_t>((static_cast<int64_t>(count) * 256) / speed) : 0;
  const bool oldMode = (SoundOptions & SOPT_OLD_UPDATE) != 0;
  const uint32_t readable = sound ? ReadableFrom(sound, count) : 0;

  if (FrameUpdate.isBotInputEnabled && FrameUpdate.isBotInputEnabled()) {
    // External input drives the game as fast as it can: no sound, no pacing.
    if (frame && SkipCounter > kBotInputShowEvery - 1) {
      SkipCounter = 0;
      if (FrameUpdate.blitFrame) FrameUpdate.blitFrame(frame);
    } else {
      SkipCounter += 1;
    }
  } else if (!oldMode && SoundEnabled && speed > 63) {
    const int32_t free = static_cast<int32_t>(FreeSamples());
    if (sound && outSamples > 0) WriteSamples(sound, readable, speed, std::max(free, outSamples));
    if (!frame || SkipCounter < skipLimit)
      SkipCounter += 1;
    else
      Show(frame);
  } else {
    const int32_t step = oldMode ? kNormalSpeed : speed;
    if (outSamples == 0) {
      int32_t late = 0;
      const bool exempt =
          ((EmuOptions & EOPT_NO_THROTTLE) && EmulationSpeed == kNormalSpeed) || RunFlags != 0;
      bool run = !exempt;
      if (run && SoundEnabled) run = (WindowInactive && !(SoundOptions & SOPT_SECONDARY_BUFFER)) || Paused();
      if (run && FrameUpdate.throttleFrame) late = FrameUpdate.throttleFrame();
      if (frame) {
        if ((late || RunFlags != 0) && SkipCounter < skipLimit)
          SkipCounter += 1;
        else
          Show(frame);
      }
    } else {
      const int32_t free = static_cast<int32_t>(FreeSamples());
      const int32_t first = std::min(free, outSamples);
      WriteSamples(sound, readable, step, first);
      if (frame && SkipCounter >= skipLimit)
        Show(frame);
      else
        SkipCounter += 1;
      const int32_t remaining = outSamples - first;
      if (remaining > 0 && sound) {
        const int32_t* src = sound + first;
        const uint32_t left = readable > static_cast<uint32_t>(first) ? readable - first : 0;
        if (RunFlags != 0)
          WriteSamples(src, left, step, std::min(remaining, static_cast<int32_t>(FreeSamples())));
        else
          WriteRemainingChunks(src, left, step, remaining, count);
      }
    }
  }
  EventsAndInput();
}
