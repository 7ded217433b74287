// Sound rendering shared by every quality: sound time, the wave buffers, the mix tables,
// the sound settings and set-up, and the per-frame flush.
#include "core/apu/sound.h"

#include <cstring>

#include "core/apu/apu.h"
#include "core/apu/sound_filter.h"
#include "core/apu/sound_render.h"
#include "core/apu/wave_log.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"

ExpansionSoundHooks ExpansionSound;
int32_t SoundCycleOffset;
int32_t HqWaveBuffer[kHqWaveBufferSize];
int32_t LqWaveBuffer[kLqWaveBufferSize];
int32_t SoundBuffer[kSoundBufferSize];
int32_t SoundSampleCount;
int32_t ApuRenderPos[5];
uint32_t LqPositionDivisor;
int32_t LqCyclesPerStep;
// Filled with a do-nothing function instead of null, so an entry can be called before SetupSound
// has chosen renderers.
ApuRenderer ApuRenderers[5] = {RenderNothing, RenderNothing, RenderNothing, RenderNothing, RenderNothing};
int32_t SquareMixTable[32];
// The usual index is 3 * triangle + 2 * noise + DMC, at most 45 + 30 + 127 = 202, hence 203
// entries.
int32_t TndMixTable[203];
ApuRenderState ApuRender;

// CPU clock x 65536 (NTSC 1789772.727 Hz, PAL 1662607.125 Hz), and twice that.
constexpr uint64_t kClock16Ntsc = 117294545454ull;
constexpr uint64_t kClock16Pal = 108960620544ull;
constexpr double kClock17Ntsc = 234589090909.0909;
constexpr double kClock17Pal = 217921241088.0;

void RenderNothing() {}

// The chip's release hook has to run before the table is cleared, because clearing drops the
// pointer to it. Afterwards every hook is null, which the callers here test for.
void ReleaseExpansionSound() {
  if (ExpansionSound.releaseSoundChip) ExpansionSound.releaseSoundChip();
  ExpansionSound = ExpansionSoundHooks{};
}

int32_t ValidSoundRate(int32_t rate) {
  // 0 means sound off and must pass before the range check, which would turn it into 44100.
  if (rate == 0) return 0;
  // A rate from the configuration file outside what the buffers hold falls back.
  if (rate < kMinSoundRate || rate > kMaxSoundRate) return 44100;
  return rate;
}

int32_t ValidSoundQuality(int32_t quality) {
  if (quality < 0) return 0;
  if (quality > 2) return 2;
  return quality;
}

// Both parts are widened before the addition so it cannot wrap at 32 bits. The DMC output unit
// briefly lowers SoundCycleOffset to render up to an earlier cycle, so the sum can drop below
// zero; both position functions return 0 then.
static int64_t SoundTime() { return int64_t(SoundCycleOffset) + int64_t(CpuTimestamp); }

int32_t LqSoundPosition() {
  int64_t t = SoundTime();
  if (t <= 0 || LqPositionDivisor == 0) return 0;
  // The result is in sixteenths of an output sample. At 44100 Hz NTSC the divisor is 166233, so
  // 29780 cycles give 11740: 733 whole samples and 12 sixteenths.
  int64_t pos = (t << 16) / LqPositionDivisor;
  constexpr int64_t kLast = int64_t(kLqWaveBufferSize) * 16 - 1;
  return int32_t(pos > kLast ? kLast : pos);
}

int32_t HqSoundPosition() {
  int64_t t = SoundTime();
  if (t <= 0) return 0;
  // The cap is the buffer size itself, so the result is an end position and not always a valid
  // index.
  return int32_t(t > kHqWaveBufferSize ? kHqWaveBufferSize : t);
}

static void BuildMixTables(int32_t shift) {
  SquareMixTable[0] = 0;
  for (int32_t n = 1; n < 32; n++) {
    // Entry 0 is set apart because the formula divides by n. For n = 15 it gives 2438, or 152 with
    // a shift of 4.
    SquareMixTable[n] = int32_t(1564999.68 / (8128.0 / n + 100.0)) >> shift;
  }
  TndMixTable[0] = 0;
  for (int32_t n = 1; n < 203; n++) {
    TndMixTable[n] = int32_t(2681569.28 / (24329.0 / n + 100.0)) >> shift;
  }
}

void SetupSound() {
  // Set even when sound is off, since the frame sequencer still times length counters and
  // interrupts.
  FramePeriod = PalEmulation ? kFramePeriodPal : kFramePeriodNtsc;
  int32_t rate = ValidSoundRate(CoreSettings.soundRate);
  CoreSettings.soundRate = rate;
  CoreSettings.soundQuality = ValidSoundQuality(CoreSettings.soundQuality);
  // Leaving here also keeps a zero rate away from the divisions by steps below.
  if (rate == 0) {
    for (ApuRenderer& r : ApuRenderers) r = RenderNothing;
    return;
  }
  int32_t quality = CoreSettings.soundQuality;
  BuildMixTables(quality == 0 ? 4 : 0);
  if (quality > 0) {
    SelectHighQualityRenderers();
  } else {
    // Channels that share a mix table share a renderer, so running either square's entry calls the
    // same function.
    ApuRenderers[RenderSquare1] = RenderSquaresLq;
    ApuRenderers[RenderSquare2] = RenderSquaresLq;
    ApuRenderers[RenderTriangle] = RenderTndLq;
    ApuRenderers[RenderNoise] = RenderTndLq;
    ApuRenderers[RenderDmc] = RenderTndLq;
  }
  SetupSoundFilter(rate);
  if (ExpansionSound.soundSettingsChanged) ExpansionSound.soundSettingsChanged();
  uint64_t steps = uint64_t(rate) * 16;
  // CPU cycles per sixteenth of a sample, scaled by 2^17 here and by 2^16 in the divisor below.
  LqCyclesPerStep = int32_t((PalEmulation ? kClock17Pal : kClock17Ntsc) / double(steps));
  LqPositionDivisor = uint32_t((PalEmulation ? kClock16Pal : kClock16Ntsc) / steps);
  ApuRender.squareLqCounter[0] = 0;
  ApuRender.squareLqCounter[1] = 0;
  // Old positions were counted in the previous rate's or quality's units, so they cannot be kept.
  std::memset(ApuRenderPos, 0, sizeof ApuRenderPos);
  ApuDmc.period = DmcPeriodFor(ApuDmc.control);
}

void SetSoundRate(int rate) {
  CoreSettings.soundRate = ValidSoundRate(rate);
  SetupSound();
}

void SetSoundQuality(int quality) {
  CoreSettings.soundQuality = ValidSoundQuality(quality);
  SetupSound();
}

void SetSoundVolume(int percent) { CoreSettings.soundVolume = percent; }

void SetLowPass(int on) { CoreSettings.lowPass = on; }

static void RunAllRenderers() {
  RunApuRenderer(RenderSquare1);
  RunApuRenderer(RenderSquare2);
  RunApuRenderer(RenderTriangle);
  RunApuRenderer(RenderNoise);
  RunApuRenderer(RenderDmc);
}

static int32_t FlushFrameLowQuality() {
  int32_t pos = LqSoundPosition();
  int32_t carry = pos & 15;
  int32_t count = pos >> 4;
  if (ExpansionSound.endFrameLowQuality) ExpansionSound.endFrameLowQuality(carry);
  FilterSoundOutput(LqWaveBuffer, SoundBuffer, count);
  // The partly filled sample carries over into the next frame.
  if (carry) LqWaveBuffer[0] = LqWaveBuffer[count];
  LqWaveBuffer[count] = 0;
  for (int32_t& p : ApuRenderPos) p = carry;
  // Turns the leftover sixteenths back into cycles, rounded down: 12 at a divisor of 166233 become
  // 30.
  SoundCycleOffset = int32_t((uint64_t(carry) * LqPositionDivisor) >> 16);
  return count;
}

int ApuFlushFrame() {
  if (CpuTimestamp == 0) return 0;
  int32_t count = 0;
  if (CoreSettings.soundRate) {
    // Brings all channels up to the present before the buffer is filtered and its positions are
    // rewound.
    RunAllRenderers();
    count = CoreSettings.soundQuality > 0 ? FlushFrameHighQuality() : FlushFrameLowQuality();
  }
  SoundSampleCount = count;
  WriteWaveSamples(SoundBuffer, count);
  return count;
}

// Hands out the shared buffer, not a copy; the next flush with sound on overwrites it.
int GetSoundBuffer(int32_t** out) {
  *out = SoundBuffer;
  return SoundSampleCount;
}
