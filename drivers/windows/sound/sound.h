// DirectSound output: the device and the one ring buffer the sound card plays (the primary
// buffer written directly, or a looping secondary buffer with soundoptions bit 0x02), and
// the "Log Sound As..." command. The writing itself (free space, WriteSoundSamples, silence,
// mute, volume) is in drivers/common/sound/sound_ring.h, which this header brings along.
#pragma once

#include "drivers/common/sound/sound_ring.h"
#include "drivers/windows/app/frontend.h"  // <windows.h> before the DirectSound and dialog headers

// Opens DirectSound for MainWindow and the ring at "soundrate" with "soundbuftime" of
// latency; 1 on success. Failures show an error box beginning "DirectSound: ", release what
// was made and return 0 (the caller stores the result in "sound"). May set soundoptions
// bit 0x02 (write-primary refused) or 0x01 (no 16-bit output). Playback starts with the
// first free-space query or write.
int32_t InitSound();
// Stops the core's sound (SetSoundRate(0)) and releases the buffers and the device.
void ShutdownSound();
// Restores a lost ring; restarts a stopped one from offset 0 (SoundWritePos := 0).
void RestoreSoundBuffer();

// Menu "Log Sound As...": ends a running WAV log, asks for a file and starts logging to
// it. 1 when logging started, 0 when cancelled or the log could not start.
int32_t PromptSoundLog();
// At shutdown: ends the WAV log.
void EndSoundLogging();
