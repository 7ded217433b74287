// Sound output filter: decimator, volume and DC-removal stage, low-pass.
#include "core/sound_filter.h"

// PLACEHOLDER(audio unit): the filter is being built.
void SetupSoundFilter(int) {}
int DecimateSoundHq(int32_t*, int32_t*, int, int* kept) {
  *kept = 0;
  return 0;
}
void FilterSoundOutput(int32_t*, int32_t*, int) {}
void LowPassSound(int32_t*, int) {}
void ResetSoundFilterState() {}
