// The last stage of the sound path: the high-quality decimator to the output rate, the
// volume and DC-removal stage that every quality goes through, and the one-pole low-pass.
#pragma once

#include <cstdint>

#include "core/apu/sound_fir.h"

// The working FIR (FirTapCount(quality) taps, symmetric), built from a stored half-table.
extern int32_t SoundFirTaps[kFirTapsHighest];
// 16.16: the next output sample's position in HqWaveBuffer cycles, and CPU cycles per
// output sample.
extern uint32_t FilterPos;
extern uint32_t FilterStep;

// Sound set-up for the rate (sound on): the decimator's taps, position and step for the
// quality and video system of the moment.
void SetupSoundFilter(int rate);
// High quality: decimates in[0 .. inCount-1] (HqWaveBuffer, one value per CPU cycle) into
// out (room for kSoundBufferSize samples); then the expansion chips' output-rate samples,
// the volume and DC stage, and the optional low-pass. Returns the number of output samples
// and sets *kept to the trailing input values the caller must move to the front (taps + 1;
// FilterPos is left relative to that tail).
int DecimateSoundHq(int32_t* in, int32_t* out, int inCount, int* kept);
// The decimation alone, DecimateSoundHq's first step: the FIR outputs about FilterPos,
// interpolated, into out; FilterPos is left relative to the kept tail. Returns the count.
int DecimateToOutputRate(const int32_t* in, int32_t* out, int inCount);
// Volume and DC removal from in into out (the same buffer is fine), limited to 16 bits.
// Zeroes every input value it consumes.
void FilterSoundOutput(int32_t* in, int32_t* out, int count);
// The one-pole low-pass alone, in place.
void LowPassSound(int32_t* buffer, int count);
// Clears the filter stages' accumulators (tests only; the player keeps them for the whole
// process).
void ResetSoundFilterState();
