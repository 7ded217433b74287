// Sound output filter: the high-quality decimator, the volume and DC-removal stage and the
// one-pole low-pass.
#include "core/sound_filter.h"

#include "core/machine.h"
#include "core/sound_render.h"

uint32_t FilterPos;   // 16.16: next output sample, in HqWaveBuffer cycles
uint32_t FilterStep;  // 16.16: CPU cycles per output sample
static int64_t DcStage1;
static int64_t DcStage2;
static int64_t LowPassState;

void SetupSoundFilter(int rate) {
  rate = ValidSoundRate(rate);
  if (rate == 0) return;
  int32_t taps = CoreSettings.soundQuality == 2 ? 1024 : 484;
  FilterPos = uint32_t(taps + 1) << 16;
  FilterStep = uint32_t((PalEmulation ? 108960620544ull : 117294545454ull) / uint64_t(rate));
  // PLACEHOLDER(high-quality sound): the twelve FIR half-tables and their copy into the
  // working taps are not built yet.
}

// PLACEHOLDER(high-quality sound): the FIR decimator is not built yet.
int DecimateSoundHq(int32_t*, int32_t*, int, int* kept) {
  *kept = 0;
  return 0;
}

void FilterSoundOutput(int32_t* in, int32_t* out, int count) {
  int32_t rate = ValidSoundRate(CoreSettings.soundRate);
  if (count <= 0 || rate == 0) return;
  int64_t k1 = 0x5E0000u / uint32_t(rate);
  int64_t k2 = 0x180000u / uint32_t(rate);
  // The volume comes from the configuration file: held to the 0-150 % the controls offer,
  // so the products below stay inside 64 bits.
  int64_t percent = CoreSettings.soundVolume;
  if (percent < 0) percent = 0;
  if (percent > 150) percent = 150;
  int64_t v = percent * 49152 / 100;
  if (CoreSettings.soundQuality > 0) {
    v /= 4;
  } else {
    v *= 2;
  }
  for (int i = 0; i < count; i++) {
    int64_t x = v * in[i];
    DcStage1 += ((x - DcStage1) * k1) >> 16;
    DcStage2 += ((x - DcStage1 - DcStage2) * k2) >> 16;
    in[i] = 0;
    int64_t y = (DcStage1 + DcStage2 - x) >> 16;
    out[i] = int32_t(y < -32768 ? -32768 : (y > 32767 ? 32767 : y));
  }
}

void LowPassSound(int32_t* buffer, int count) {
  for (int i = 0; i < count; i++) {
    LowPassState += ((int64_t(buffer[i]) * 65536) - LowPassState) >> 3;
    buffer[i] = int32_t(uint32_t(uint64_t(LowPassState >> 16)));
  }
}

void ResetSoundFilterState() {
  DcStage1 = 0;
  DcStage2 = 0;
  LowPassState = 0;
}
