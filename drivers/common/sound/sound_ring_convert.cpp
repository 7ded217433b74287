// The core's 32-bit samples to the ring's PCM: resampling for the emulation speed and the
// 16-bit signed or 8-bit unsigned conversion, through the fixed staging buffer.
#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/sound/sound_ring.h"

int32_t WriteSoundSamples(const int32_t* source, uint32_t sourceLength, int32_t step, int32_t count) {
  if (count <= 0) return 0;
  if (!(SoundOptions & SOPT_OLD_UPDATE)) {
    // Paused (frame advance), the frame's samples are stretched to double length so a single
    // frame's sound fills the time until the next one.
    if (IsPaused()) step /= 2;
    if (step < 128) step = 128;
    if (step > 512) step = 512;
    if (count > kSoundMaxWriteSamples) count = kSoundMaxWriteSamples;
  } else if (step < 0) {
    step = 0;
  }
  if (!SoundEnabled) return count;
  if (!source) sourceLength = 0;
  int32_t shift = SampleShift ? 1 : 0;
  uint32_t pieceSamples = kSoundStagingBytes >> shift;
  uint32_t total = static_cast<uint32_t>(count);
  for (uint32_t done = 0; done < total;) {
    uint32_t piece = total - done < pieceSamples ? total - done : pieceSamples;
    for (uint32_t i = 0; i < piece; i++) {
      int32_t sample = 0;
      if (sourceLength > 0) {
        uint64_t index =
            HoldSoundLevel ? 0 : (static_cast<uint64_t>(done + i) * static_cast<uint32_t>(step)) >> 8;
        // The caller's lengths may reach past the frame's samples; never past the buffer.
        if (index >= sourceLength) index = sourceLength - 1;
        sample = source[index];
      }
      if (shift) {
        uint16_t value = static_cast<uint16_t>(sample);
        SoundStaging[2 * i] = static_cast<uint8_t>(value);
        SoundStaging[2 * i + 1] = static_cast<uint8_t>(value >> 8);
      } else {
        SoundStaging[i] = static_cast<uint8_t>((sample >> 8) ^ 0x80);
      }
    }
    WriteSoundBytes(SoundStaging, piece << shift);
    done += piece;
  }
  return count;
}
