// The disk system's sound unit: one 64-step wavetable voice of 6-bit samples with a volume
// envelope, a frequency modulator driven by a 32-step table and its own envelope, and a
// master volume. Clocked at half the CPU clock; renders into the audio unit's wave buffers
// through the expansion-sound slots, per 1/16 output sample (low quality) or per CPU cycle.
#include <cstring>

#include "core/apu/sound.h"
#include "core/loaders/fds.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

FdsSoundState FdsSound;

namespace {

// Time base: the accumulator gains `step` per CPU cycle (high quality) or per 1/16 output
// sample (low quality), in units of 2^-32 of 1/256 sound clock; a sound clock is due while
// it stays above 32767 and takes 256 x 2^32 away. 128 x 2^32 per CPU cycle is half the CPU
// clock; the low-quality constant is the NTSC CPU clock x 128 x 2^32.
constexpr int64_t kClockCost = int64_t(256) << 32;
constexpr int64_t kHqStep = int64_t(128) << 32;
constexpr uint64_t kLqStepBase = 0x0DA7A65D1745D180ull;

struct FdsSoundRuntime {  // not saved
  int64_t clockAccumulator;
  int64_t step;
  int64_t envelopeCountdown;
  int32_t envelopeCounter[2];  // volume, modulation
  int32_t position;            // 1/16 output samples or a HqWaveBuffer cycle
};
FdsSoundRuntime Run;

enum : int32_t {
  RegVolume = 0,          // 0x4080 bit 7 direct gain, bit 6 increase, 0-5 speed or gain
  RegFreqLow = 2,         // 0x4082
  RegFreqHigh = 3,        // 0x4083 bits 0-3; bit 6 halts both envelopes
  RegModEnvelope = 4,     // 0x4084 as 0x4080 for the modulation gain
  RegModIndex = 5,        // 0x4085 the modulation table write index
  RegModFreqLow = 6,      // 0x4086
  RegModFreqHigh = 7,     // 0x4087 bits 0-3; bit 7 disables modulation
  RegMaster = 9,          // 0x4089 bit 7 wave RAM writable (and muted), bits 0-1 master volume
  RegEnvelopeSpeed = 10,  // 0x408A
};

void ClockEnvelopes() {
  if (FdsSound.regs[RegFreqHigh] & 0x40) return;
  static constexpr int32_t kRegister[2] = {RegVolume, RegModEnvelope};
  for (int e = 0; e < 2; e++) {
    uint8_t reg = FdsSound.regs[kRegister[e]];
    if (reg & 0x80) continue;
    if (Run.envelopeCounter[e] > 0) {
      Run.envelopeCounter[e]--;
      continue;
    }
    uint8_t& gain = FdsSound.gain[e];
    if (reg & 0x40) {
      if (gain <= 62) gain++;
    } else if (gain > 0) {
      gain--;
    }
    Run.envelopeCounter[e] = reg & 0x3F;
  }
}

int32_t ModulationMultiplier() {
  if (FdsSound.regs[RegModFreqHigh] & 0x80) return 0x80;
  int32_t entry = FdsSound.modTable[(FdsSound.modAccumulator >> 13) & 0x1F] & 7;
  int32_t gain = FdsSound.gain[1];
  int32_t d = 0;
  if (entry & 3) d = (entry & 4) ? -(gain * (4 - (entry & 3))) : gain * (entry & 3);
  d *= 2;
  if (d < -128) d = -128;
  if (d > 127) d = 127;
  return (d + 128) & 0xFF;
}

// One sound clock. Over eight sub-steps the phase gains frequency x multiplier, one bit of
// the multiplier per sub-step (a serial multiplication; 128 means no modulation).
void ClockSound() {
  if (FdsSound.subStep == 0) {
    FdsSound.frequency = FdsSound.regs[RegFreqLow] | ((FdsSound.regs[RegFreqHigh] & 0x0F) << 8);
    FdsSound.modAccumulator += FdsSound.regs[RegModFreqLow] | ((FdsSound.regs[RegModFreqHigh] & 0x0F) << 8);
    FdsSound.multiplier = uint8_t(ModulationMultiplier());
  } else {
    FdsSound.multiplier >>= 1;
    FdsSound.frequency <<= 1;
  }
  FdsSound.nextPhase = (FdsSound.frequency + FdsSound.phase) & 0x1FFFFFF;
  if (FdsSound.multiplier & 1) FdsSound.phase = FdsSound.nextPhase;
  FdsSound.subStep = (FdsSound.subStep + 1) & 7;
  if (--Run.envelopeCountdown <= 0) {
    Run.envelopeCountdown += 3 * int64_t(FdsSound.regs[RegEnvelopeSpeed]);
    ClockEnvelopes();
  }
}

void AdvanceClocks() {
  Run.clockAccumulator += Run.step;
  while (Run.clockAccumulator > 32767) {
    ClockSound();
    Run.clockAccumulator -= kClockCost;
  }
}

bool Muted() { return FdsSound.regs[RegMaster] & 0x80; }

void RenderLowQuality() {
  int32_t target = LqSoundPosition();
  int32_t start = Run.position < 0 ? 0 : Run.position;
  if (target <= start) return;
  Run.position = target;
  if (Muted()) return;
  for (int32_t p = start; p < target; p++) {
    AdvanceClocks();
    int32_t r = FdsSoundOutput();
    LqWaveBuffer[p >> 4] += (r + r / 2) >> 4;
  }
}

void RenderHighQuality() {
  int32_t end = HqSoundPosition();
  int32_t start = Run.position < 0 ? 0 : Run.position;
  if (end <= start) return;
  Run.position = end;
  if (Muted()) return;
  for (int32_t i = start; i < end; i++) {
    AdvanceClocks();
    int32_t r = FdsSoundOutput();
    HqWaveBuffer[i] += r + r / 2;
  }
}

void RenderToPresent() {
  if (!CoreSettings.soundRate) return;
  if (CoreSettings.soundQuality > 0)
    RenderHighQuality();
  else
    RenderLowQuality();
}

void EndFrameLowQuality(int carry) {
  RenderLowQuality();
  Run.position = carry;
}
void EndFrameHighQuality() { RenderHighQuality(); }
void RebaseHighQuality(int position) { Run.position = position; }

void ComputeStep() {
  int32_t rate = CoreSettings.soundRate;
  if (!rate) return;  // sound off: the step stays
  if (CoreSettings.soundQuality > 0)
    Run.step = kHqStep;
  else
    Run.step = int64_t(kLqStepBase / (uint64_t(rate) * 16));
}

uint8_t ReadWave(uint32_t address) { return (Cpu.dataBus & 0xC0) | (FdsSound.wave[address & 0x3F] & 0x3F); }

void WriteWave(uint32_t address, uint8_t value) {
  if (Muted()) FdsSound.wave[address & 0x3F] = value & 0x3F;
}

void WriteRegister(uint32_t address, uint8_t value) {
  RenderToPresent();
  uint32_t index = (address & 0xFFFF) - 0x4080;
  if (index > RegEnvelopeSpeed) return;
  switch (index) {
    case RegVolume:
    case RegModEnvelope:
      if (value & 0x80) FdsSound.gain[index == RegVolume ? 0 : 1] = value & 0x3F;
      break;
    case RegModFreqHigh:
      FdsSound.modAccumulator = 0;
      FdsSound.regs[RegModIndex] = 0;
      break;
    case 8:  // 0x4088: the next modulation table entry
      FdsSound.modAccumulator = 0;
      FdsSound.modTable[FdsSound.regs[RegModIndex] & 0x1F] = value & 7;
      FdsSound.regs[RegModIndex] = (FdsSound.regs[RegModIndex] + 1) & 0x1F;
      break;
    default:
      break;
  }
  FdsSound.regs[index] = value;
}

uint8_t ReadVolumeGain(uint32_t) { return (Cpu.dataBus & 0xC0) | (FdsSound.gain[0] & 0x3F); }
uint8_t ReadModGain(uint32_t) { return (Cpu.dataBus & 0xC0) | (FdsSound.gain[1] & 0x3F); }
uint8_t ReadBus(uint32_t) { return Cpu.dataBus; }

void InstallHandlers() {
  MapReadRange(0x4040, 0x407F, ReadWave);
  MapWriteRange(0x4040, 0x407F, WriteWave);
  MapWriteRange(0x4080, 0x408A, WriteRegister);
  MapReadRange(0x4090, 0x4090, ReadVolumeGain);
  MapReadRange(0x4091, 0x4091, ReadBus);
  MapReadRange(0x4092, 0x4092, ReadModGain);
}

// The time base changed unit or rate: start again at the buffer's start, as the audio
// unit's own renderers do.
void SoundSettingsChanged() {
  ComputeStep();
  Run.position = 0;
  InstallHandlers();
}

}  // namespace

int32_t FdsSoundOutput() {
  int32_t sample = FdsSound.wave[(FdsSound.phase >> 19) & 0x3F] & 0x3F;
  int32_t gain = FdsSound.gain[0] < 32 ? FdsSound.gain[0] : 32;
  return sample * gain * 4 / ((FdsSound.regs[RegMaster] & 3) + 2);
}

void FdsSoundPower() {
  std::memset(&FdsSound, 0, sizeof FdsSound);
  std::memset(&Run, 0, sizeof Run);
  ComputeStep();
  InstallHandlers();
  ExpansionSound.endFrameLowQuality = EndFrameLowQuality;
  ExpansionSound.endFrameHighQuality = EndFrameHighQuality;
  ExpansionSound.rebaseHighQuality = RebaseHighQuality;
  ExpansionSound.soundSettingsChanged = SoundSettingsChanged;
}

void FdsSoundAddState() {
  AddExState(FdsSound.wave, sizeof FdsSound.wave, 0, "WAVE");
  AddExState(FdsSound.modTable, sizeof FdsSound.modTable, 0, "MWAV");
  AddExState(FdsSound.gain, sizeof FdsSound.gain, 0, "AMPL");
  AddExState(FdsSound.regs, sizeof FdsSound.regs, 0, "SPSG");
  AddExState(&FdsSound.multiplier, 1, 0, "B88");
  AddExState(&FdsSound.subStep, 4, 1, "CLOC");
  AddExState(&FdsSound.frequency, 4, 1, "B60");
  AddExState(&FdsSound.nextPhase, 4, 1, "B66");
  AddExState(&FdsSound.phase, 4, 1, "B68");
  AddExState(&FdsSound.modAccumulator, 4, 1, "B76");
}
