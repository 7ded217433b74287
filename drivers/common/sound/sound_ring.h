// The sound card's ring buffer as the writer sees it: how much may be written now without
// passing the latency target, the blocking byte writer, the conversion of the core's 32-bit
// samples to 16-bit signed or 8-bit unsigned PCM with resampling for the emulation speed,
// silence, mute and the volume steps.
//
// Nothing here knows the sound card: the platform's sound output (drivers/windows/sound_*)
// opens the ring, sets SoundBufferBytes, SoundLatencyBytes and SampleShift, and fills
// SoundRing with its device functions; tests fill it with a fake ring. While no ring is open
// (SoundBufferBytes 0, or no playCursor or lock function) nothing is written or waited for.
//
// Settings read: "sound" (SoundEnabled), "soundoptions" (SoundOptions; bit 0x20 is the old
// update code), "soundvolume" (SoundVolume). Also read: SampleShift and EmulationSpeed
// (core/machine/driver.h), RunFlags (drivers/common/pacing/pacing.h), IsPaused()
// (core/machine/frame_control.h).
#pragma once

#include <cstdint>

// What the writer needs from the ring the sound card plays.
struct SoundRingDevice {
  // Restarts the ring when it was lost or has stopped (it then plays from offset 0 and
  // SoundWritePos is 0). Run before every free-space query and write.
  void (*restore)();
  // The play cursor, a byte offset in the ring (0 .. SoundBufferBytes - 1).
  uint32_t (*playCursor)();
  // Locks bytes bytes at offset: 1 with one or two areas (the second one, which may be
  // empty, starts at offset 0 when the ring wraps), 0 on failure.
  int32_t (*lock)(uint32_t offset, uint32_t bytes, uint8_t** area1, uint32_t* size1, uint8_t** area2,
                  uint32_t* size2);
  void (*unlock)(uint8_t* area1, uint32_t size1, uint8_t* area2, uint32_t size2);
  // Waits ms milliseconds (the writer waits 1 ms at a time for room).
  void (*sleep)(uint32_t ms);
};
extern SoundRingDevice SoundRing;

constexpr uint32_t kSoundStagingBytes = 15360;   // 7,680 16-bit or 15,360 8-bit samples
constexpr int32_t kSoundMaxWriteSamples = 3840;  // one call's samples in the new update code

extern uint32_t SoundBufferBytes;   // ring size in bytes
extern uint32_t SoundLatencyBytes;  // the fill level the writer aims at
extern uint32_t SoundWritePos;      // where the next write goes
extern int32_t SoundMuted;          // while set every write stores silence
// While set (the main loop's chunked writes of the old update code), every output sample
// repeats the first sample of its source instead of resampling.
extern int32_t HoldSoundLevel;
extern uint8_t SoundStaging[kSoundStagingBytes];

// (rate x bufferTime / 1000) << shift bytes, kept below half the ring (and block aligned):
// a longer buffer time on a small ring would let the writer run over unplayed data.
uint32_t ComputeSoundLatencyBytes(uint32_t rate, uint32_t bufferTime, int32_t shift, uint32_t ringBytes);

// Bytes that may be written now without passing the latency target; 0 when the ring holds
// the latency's worth. When the play cursor has overtaken the writer, the write position
// jumps to the latency target and 0 is returned.
uint32_t SoundFreeBytes();
// SoundFreeBytes() >> SampleShift, 0 while "sound" is off.
uint32_t SoundFreeSamples();
// SoundLatencyBytes >> SampleShift.
uint32_t SoundLatencySamples();

// Writes all length bytes into the ring, waiting 1 ms at a time for room (this wait paces
// the emulation); while running fast in the new update code it does not wait. Returns 0
// while "sound" is off, else 1.
int32_t WriteSoundBytes(const uint8_t* data, uint32_t length);

// Converts count output samples and writes them; returns count after its clamp. step is the
// resampling step in 1/256 source samples per output sample (256: one to one). New update
// code: halved while paused, then clamped to 128-512; count clamped to 3,840. Old update
// code: neither clamped (long writes are converted in pieces that fit SoundStaging).
// sourceLength is the number of elements readable from source (for the core's buffer:
// kSoundBufferSize minus source's offset in SoundBuffer): no read goes past it; output
// samples that would read further repeat the last readable element, and with sourceLength 0
// they are silence.
int32_t WriteSoundSamples(const int32_t* source, uint32_t sourceLength, int32_t step, int32_t count);

// ZELVD_SilenceSound: while "sound" is on, fills the whole ring with silence (the write
// position stays).
void SilenceSound();
// ZELVD_ToggleSoundMute: flips SoundMuted ("Sound mute on." silences the ring at once).
void ToggleSoundMute();
// ZELVD_ChangeVolume: 0 normal (100), 1 louder (+10, at most 150), -1 softer (-10, at least
// 0), others keep it; always unmutes, hands the volume to the core and shows it.
void ChangeVolume(int32_t command);
