// Sound output filter: the high-quality decimator, the volume and DC-removal stage and the
// one-pole low-pass.
#include "core/apu/sound_filter.h"

#include "core/apu/sound.h"
#include "core/apu/sound_render.h"
#include "core/machine/machine.h"

uint32_t FilterPos;   // 16.16: next output sample, in HqWaveBuffer cycles
uint32_t FilterStep;  // 16.16: CPU cycles per output sample
int32_t SoundFirTaps[kFirTapsHighest];
static int32_t FirTapsInUse = kFirTapsHigh;
static int64_t DcStage1;
static int64_t DcStage2;
static int64_t LowPassState;

void SetupSoundFilter(int rate) {
  rate = ValidSoundRate(rate);
  if (rate == 0) return;
  int32_t quality = CoreSettings.soundQuality;
  int32_t taps = FirTapCount(quality);
  FirTapsInUse = taps;
  FilterPos = uint32_t(taps + 1) << 16;
  FilterStep = uint32_t((PalEmulation ? 108960620544ull : 117294545454ull) / uint64_t(rate));
  const int32_t* half = SoundFirHalfTable(quality, PalEmulation, rate);
  for (int32_t k = 0; k < taps / 2; k++) {
    SoundFirTaps[k] = half[k];
    SoundFirTaps[taps - 1 - k] = half[k];
  }
}

// One FIR output ending at input p, in taps x input units / 64. Each product needs 64 bits
// (taps of about 51,000 times mixed values of about 82,000), and so does the sum; the taps
// are symmetric, so the two inputs that share a tap are added first.
static int64_t FirOutputAt(const int32_t* in, int32_t p, int32_t taps) {
  const int32_t* first = in + p - (taps - 1);
  int64_t sum = 0;
  for (int32_t j = 0; j < taps / 2; j++) {
    sum += int64_t(SoundFirTaps[j]) * (int64_t(in[p - j]) + int64_t(first[j]));
  }
  return sum >> 6;
}

int DecimateSoundHq(int32_t* in, int32_t* out, int inCount, int* kept) {
  int32_t taps = FirTapsInUse;
  *kept = taps + 1;
  if (inCount > kHqWaveBufferSize) inCount = kHqWaveBufferSize;
  int32_t count = 0;
  if (inCount >= 2 && FilterStep != 0) {
    uint32_t end = uint32_t(inCount - 1) << 16;
    // The first output needs taps inputs before it; FilterPos starts there and stays at or
    // above taps << 16 after every frame.
    while (FilterPos < end && count < kSoundBufferSize) {
      int32_t p = int32_t(FilterPos >> 16);
      int64_t f = FilterPos & 0xFFFF;
      int64_t a = FirOutputAt(in, p, taps);
      int64_t b = FirOutputAt(in, p + 1, taps);
      out[count++] = int32_t(((65536 - f) * a + f * b) >> 27);
      FilterPos += FilterStep;
    }
    // A full buffer (never reached at 96000 Hz) drops the rest rather than lose its place.
    if (FilterPos < end) FilterPos = end;
    FilterPos = FilterPos - end + (uint32_t(taps) << 16);
  } else {
    // No input to speak of (or no step set up): start over at the first full window.
    FilterPos = uint32_t(taps + 1) << 16;
  }
  if (ExpansionSound.mixIntoOutput) ExpansionSound.mixIntoOutput(out, count);
  FilterSoundOutput(out, out, count);
  if (CoreSettings.lowPass) LowPassSound(out, count);
  return count;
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
