// The Namco 163-type wavetable sound: up to eight channels of 4-bit samples from the board's
// 128-byte sound RAM, rendered lazily into the audio unit's wave buffers before each channel
// register write and at the frame end, in low or high quality.
#include <cstring>

#include "boards/namco/namco163.h"
#include "core/apu/sound.h"
#include "core/apu/sound_runs.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"

int32_t Namco106Freq[8] = {};
int32_t Namco106Length[8] = {32, 32, 32, 32, 32, 32, 32, 32};
int32_t Namco106Volume[8] = {};
int32_t Namco106Phase[8] = {};
int32_t Namco106Counter[8] = {};
int32_t Namco106LqPos = 0;
int32_t Namco106HqPos = 0;

namespace {

constexpr int32_t kVolumeUnit = 576716;
// A very low frequency at a high rate asks for a step beyond 32 bits; a bound keeps the step
// counter (which grows by 0x8000 per sixteenth sample) from overflowing before it gets there.
constexpr int32_t kMaxLqStep = 0x40000000;

// Channels minus 1, from $7F bits 4-6.
int32_t ChannelsMinusOne() { return (Namco106SoundRam[0x7F] >> 4) & 7; }

// Sample s (0-255): the low nibble of byte s >> 1 for even s, the high nibble for odd s.
int32_t Nibble(int32_t s) {
  uint8_t b = Namco106SoundRam[(s & 0xFF) >> 1];
  return (s & 1) ? (b >> 4) : (b & 0x0F);
}

uint8_t Reg(int channel, int r) { return Namco106SoundRam[0x40 + 8 * (channel & 7) + (r & 7)]; }

void AdvancePort() {
  if (Namco106SoundAddr & 0x80) {
    Namco106SoundAddr = uint8_t((Namco106SoundAddr & 0x80) | ((Namco106SoundAddr + 1) & 0x7F));
  }
}

void RenderLqToPresent() {
  int32_t end = LqSoundPosition() >> 4;
  if (Namco106LqPos < 0 || Namco106LqPos > end) Namco106LqPos = end;
  if (end != Namco106LqPos) Namco106Sound_RenderLq(LqWaveBuffer + Namco106LqPos, end - Namco106LqPos);
  Namco106LqPos = end;
}

}  // namespace

uint8_t Namco106Sound_ReadData(uint32_t /*address*/) {
  uint8_t value = Namco106SoundRam[Namco106SoundAddr & 0x7F];
  if (!PeekMode) AdvancePort();
  return value;
}

void Namco106Sound_UpdateChannel(uint32_t address, uint8_t value) {
  int k = int(address >> 3) & 7;
  switch (address & 7) {
    case 0:
      Namco106Freq[k] = (Namco106Freq[k] & ~0xFF) | value;
      break;
    case 2:
      Namco106Freq[k] = (Namco106Freq[k] & ~0xFF00) | (int32_t(value) << 8);
      break;
    case 4:
      Namco106Freq[k] = (Namco106Freq[k] & 0xFFFF) | (int32_t(value & 3) << 16);
      Namco106Length[k] = 4 * (8 - ((value >> 2) & 7));
      break;
    case 7:
      Namco106Volume[k] = (value & 0x0F) * kVolumeUnit;
      break;
    default:
      break;
  }
}

int32_t Namco106Sound_LqStep(int32_t frequency, int32_t rate, int32_t channels) {
  if (frequency <= 0 || channels <= 0) return kMaxLqStep;
  long double perStep = (long double)frequency * 21477272.0L / ((long double)channels * 4194304.0L * 45.0L);
  long double step = (long double)((int64_t)rate << 15) / perStep;
  if (step >= (long double)kMaxLqStep) return kMaxLqStep;
  if (step < 1.0L) return 1;
  return int32_t(step);
}

void Namco106Sound_RenderLq(int32_t* buffer, int32_t count) {
  if (count <= 0) return;
  int32_t n = ChannelsMinusOne();
  for (int k = 7; k >= 7 - n; k--) {
    if ((Reg(k, 4) & 0xE0) == 0 || Namco106Volume[k] == 0 || Namco106Freq[k] == 0) continue;
    int32_t step = Namco106Sound_LqStep(Namco106Freq[k], CoreSettings.soundRate, n + 1);
    int32_t length = Namco106Length[k];
    int32_t& phase = Namco106Phase[k];
    int32_t& counter = Namco106Counter[k];
    if (phase < 0 || phase >= length) phase = 0;
    if (counter < 0 || counter > kMaxLqStep) counter = 0;
    int32_t out = (Nibble(Reg(k, 6) + phase) * Namco106Volume[k]) >> 19;
    // Each 1/16 sample first advances while the counter has reached the step, then adds the
    // output and counts 0x8000 up: taken a run of steps at a time up to the next advance.
    for (int32_t i = 0; i < count * 16;) {
      // A step below one sixteenth sample (a high frequency at a low rate) advances several
      // samples at once; a single advance would lag and let the counter grow without end.
      while (counter >= step) {
        if (++phase >= length) phase = 0;
        counter -= step;
        out = (Nibble(Reg(k, 6) + phase) * Namco106Volume[k]) >> 19;
      }
      int32_t run = std::min(count * 16 - i, (step - counter + 0x7FFF) / 0x8000);
      AddSteps<4>(buffer, i, run, out);
      i += run;
      counter += run * 0x8000;
    }
  }
}

void Namco106Sound_RenderHq() {
  int32_t present = HqSoundPosition();
  int32_t end = present * 2;  // half cycles
  int32_t n = ChannelsMinusOne();
  int32_t start = Namco106HqPos < 0 ? 0 : Namco106HqPos;
  for (int k = 7; k >= 7 - n; k--) {
    if ((Reg(k, 4) & 0xE0) == 0 || Namco106Volume[k] == 0) continue;
    int32_t length = Namco106Length[k];
    int32_t& phase = Namco106Phase[k];
    int32_t& counter = Namco106Counter[k];
    if (phase < 0) phase = 0;
    if (counter < 0 || counter > 15 * 8) counter = 0;
    int32_t out = (Nibble(Reg(k, 6) + (phase >> 17)) * Namco106Volume[k]) >> 16;
    // Each half cycle adds the output, advances when the counter is at 0 (reloaded) and
    // counts 1 down: taken a run of half cycles at a time up to the next advance.
    for (int32_t j = 2 * start; j < end;) {
      int32_t run = std::min(end - j, counter + 1);
      AddSteps<1>(HqWaveBuffer, j, run, out);
      j += run;
      if (run <= counter) {
        counter -= run;
        continue;
      }
      phase += Namco106Freq[k];
      while ((phase >> 17) >= length) phase -= length << 17;
      out = (Nibble(Reg(k, 6) + (phase >> 17)) * Namco106Volume[k]) >> 16;
      counter = 15 * (n + 1) - 1;
    }
  }
  Namco106HqPos = present;
}

void Namco106Sound_CatchUp() {
  if (CoreSettings.soundQuality > 0) {
    Namco106Sound_RenderHq();
  } else {
    RenderLqToPresent();
  }
}

void Namco106Sound_EndFrameLq(int /*carry*/) {
  RenderLqToPresent();
  Namco106LqPos = 0;
}

void Namco106Sound_Rebase(int position) { Namco106HqPos = position; }

void Namco106Sound_RateChanged() {
  if (CoreSettings.soundRate != 0) Namco106Sound_Setup();
}

void Namco106Sound_Setup() {
  ExpansionSound.soundSettingsChanged = Namco106Sound_RateChanged;
  std::memset(Namco106Counter, 0, sizeof Namco106Counter);
  std::memset(Namco106Phase, 0, sizeof Namco106Phase);
  Namco106HqPos = 0;
}

void Namco106Sound_NsfInit() {
  // A tune starts from a clear chip, not from the last game's sound RAM.
  std::memset(Namco106SoundRam, 0, sizeof Namco106SoundRam);
  Namco106SoundAddr = 0;
  for (uint32_t a = 0x40; a < 0x80; a++) Namco106Sound_UpdateChannel(a, 0);
  MapWriteRange(0xF800, 0xFFFF, Namco106Core_Write);
  MapWriteRange(0x4800, 0x4FFF, Namco106Core_Write);
  MapReadRange(0x4800, 0x4FFF, Namco106Sound_ReadData);
  Namco106Sound_Setup();
}
