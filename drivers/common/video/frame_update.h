// The hand-off after every emulated frame: writes the frame's sound, paces the emulation,
// decides whether the frame is shown, presents it and polls input. Four modes: external
// input (one frame in 65, no sound), sound-paced (the blocking sound write holds real
// time), timer-paced without samples (ThrottleFrame), timer-paced with samples (the old
// update code, or speeds of 63/256 and below).
//
// Portable: the platform hands its functions over in FrameUpdate (a null entry is skipped);
// tests put fakes there. Reads "sound", "soundoptions", "eoptions", EmulationSpeed, RunFlags.
#pragma once

#include <cstdint>

struct FrameUpdateHooks {
  uint32_t (*soundFreeSamples)();
  // source, readable elements from source, step (1/256 source samples per output), count.
  int32_t (*writeSoundSamples)(const int32_t* source, uint32_t sourceLength, int32_t step, int32_t count);
  int32_t (*throttleFrame)();  // 1 when the frame may go unshown
  void (*blitFrame)(const uint8_t* frame);
  void (*refreshMemWatch)();
  void (*processWindowEvents)();
  void (*updateInputs)();
  int32_t (*isPaused)();
  int32_t (*isBotInputEnabled)();
};
extern FrameUpdateHooks FrameUpdate;

extern int32_t SkipCounter;     // frames not shown since the last presented one
extern int32_t WindowInactive;  // 1 while the main window is not the active window

// Where the samples handed to UpdateFrame live: reads never go past base + size (the write
// lengths of the sound-paced and chunked modes reach beyond the frame's count). Defaults to
// the core's SoundBuffer.
extern const int32_t* SoundSourceBase;
extern uint32_t SoundSourceSize;

// frame: the core's frame or null when it skipped rendering; sound, count: the frame's
// samples (count 0 with sound off, while paused, for a muted frame advance).
void UpdateFrame(const uint8_t* frame, const int32_t* sound, int32_t count);
