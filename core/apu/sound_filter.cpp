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

// The FIR's taps summed from the newest input back: TapSums[i] = SoundFirTaps[0 .. i].
static int64_t TapSums[kFirTapsHighest];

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
  int64_t sum = 0;
  for (int32_t k = 0; k < taps; k++) {
    sum += SoundFirTaps[k];
    TapSums[k] = sum;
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

// The input's changes, in order: ChangeAt[c] an index i with in[i] != in[i - 1], ChangeBy[c]
// the difference.
static int32_t ChangeAt[kHqWaveBufferSize];
static int64_t ChangeBy[kHqWaveBufferSize];

// The same FIR output from the changes. Summed by parts, it is the window's oldest input
// times all the taps, plus each change inside the window times the taps from the newest
// input back to the change. The mix holds still between the channels' steps, so a window of
// hundreds of inputs has a few changes; the sum has the same products as FirOutputAt's,
// grouped differently, and neither overflows, so the two agree to the last bit. Changes
// from .. to - 1 are those in (p - taps + 1, p].
static int64_t FirOutputFromChanges(const int32_t* in, int32_t p, int32_t taps, int32_t from, int32_t to) {
  int64_t sum = int64_t(in[p - (taps - 1)]) * TapSums[taps - 1];
  for (int32_t c = from; c < to; c++) sum += ChangeBy[c] * TapSums[p - ChangeAt[c]];
  return sum >> 6;
}

int DecimateToOutputRate(const int32_t* in, int32_t* out, int inCount) {
  int32_t taps = FirTapsInUse;
  if (inCount > kHqWaveBufferSize) inCount = kHqWaveBufferSize;
  if (inCount < 2 || FilterStep == 0) {
    // No input to speak of (or no step set up): start over at the first full window.
    FilterPos = uint32_t(taps + 1) << 16;
    return 0;
  }
  int32_t changes = 0;
  for (int32_t i = 1; i < inCount; i++) {
    if (in[i] == in[i - 1]) continue;
    ChangeAt[changes] = i;
    ChangeBy[changes] = int64_t(in[i]) - in[i - 1];
    changes++;
  }
  // A window with more changes than this is summed tap by tap, which is then cheaper.
  const int32_t denseWindow = taps / 4;
  int32_t count = 0;
  int32_t first = 0;  // the first change after the oldest input of output a's window
  int32_t last = 0;   // the first change after output b's newest input
  uint32_t end = uint32_t(inCount - 1) << 16;
  // The first output needs taps inputs before it; FilterPos starts there and stays at or
  // above taps << 16 after every frame.
  while (FilterPos < end && count < kSoundBufferSize) {
    int32_t p = int32_t(FilterPos >> 16);
    int64_t f = FilterPos & 0xFFFF;
    int32_t oldest = p - (taps - 1);
    while (first < changes && ChangeAt[first] <= oldest) first++;
    while (last < changes && ChangeAt[last] <= p + 1) last++;
    int64_t a, b;
    if (last - first > denseWindow) {
      a = FirOutputAt(in, p, taps);
      b = FirOutputAt(in, p + 1, taps);
    } else {
      // Output a's window ends at p; b's starts one later and ends at p + 1.
      bool changeAtNewest = last > first && ChangeAt[last - 1] == p + 1;
      bool changeAtOldest = last > first && ChangeAt[first] == oldest + 1;
      a = FirOutputFromChanges(in, p, taps, first, last - changeAtNewest);
      b = FirOutputFromChanges(in, p + 1, taps, first + changeAtOldest, last);
    }
    out[count++] = int32_t(((65536 - f) * a + f * b) >> 27);
    FilterPos += FilterStep;
  }
  // A full buffer (never reached at 96000 Hz) drops the rest rather than lose its place.
  if (FilterPos < end) FilterPos = end;
  FilterPos = FilterPos - end + (uint32_t(taps) << 16);
  return count;
}

int DecimateSoundHq(int32_t* in, int32_t* out, int inCount, int* kept) {
  *kept = FirTapsInUse + 1;
  int32_t count = DecimateToOutputRate(in, out, inCount);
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
