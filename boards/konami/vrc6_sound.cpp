// VRC6 expansion sound: pulse 1, pulse 2 and the sawtooth, rendered lazily up to the present
// sound time before each register change and at the frame end.
#include "boards/konami/vrc6_sound.h"

#include <algorithm>

#include "core/apu/sound.h"
#include "core/apu/sound_runs.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"

namespace {

// The registers live in InesMapperBytes: pulse 1 at [8..10], pulse 2 at [12..14], the
// sawtooth at [16..18] (register 0, 1, 2 of each channel).
constexpr int kRegBase[3] = {8, 12, 16};

// Output scale per volume unit: 12 in low quality (16 contributions per sample), 192 in high.
constexpr int32_t kLqScale = 12;
constexpr int32_t kHqScale = 192;

using ChannelRenderer = void (*)(int channel);

// Process-lifetime sound state, none of it saved.
ChannelRenderer Vrc6ChannelRenderer[3] = {};  // null while sound is off
int32_t Position[3] = {};                     // LQ: 1/16 output samples; HQ: cycle index into HqWaveBuffer
int32_t PulseCounter[2] = {};
int32_t PulseStep[2] = {};  // 0-15
int32_t SawLqCounter = 0;
int32_t SawLqAccumulator = 0;
int32_t SawLqStepCount = 0;  // 0-6
int32_t SawLqOutput = 0;
int32_t SawHqCounter = 0;
int32_t SawHqAccumulator = 0;
int32_t SawHqStepCount = 0;

uint8_t Reg(int channel, int r) { return InesMapperBytes[kRegBase[channel] + r]; }
int32_t Period(int channel) { return ((Reg(channel, 2) & 0x0F) << 8) | Reg(channel, 1); }
bool ChannelOn(int channel) { return (Reg(channel, 2) & 0x80) != 0; }

void RenderSawLqChannel(int) { Vrc6Sound_RenderSawLq(); }
void RenderSawHqChannel(int) { Vrc6Sound_RenderSawHq(); }

// A start position outside the buffer (a rebase or carry from another time base) counts as
// the buffer's start.
int32_t StartOf(int channel, int32_t end) {
  int32_t start = Position[channel];
  return (start < 0 || start > end) ? end : start;
}

void Release() {
  for (ChannelRenderer& r : Vrc6ChannelRenderer) r = nullptr;
}

}  // namespace

void Vrc6Sound_RenderPulseLq(int channel) {
  channel &= 1;
  int32_t end = LqSoundPosition();
  if (end <= Position[channel]) return;
  int32_t p = StartOf(channel, end);
  Position[channel] = end;
  if (!ChannelOn(channel)) return;
  uint8_t r0 = Reg(channel, 0);
  int32_t amplitude = (r0 & 0x0F) * kLqScale;
  if (r0 & 0x80) {  // constant output
    AddLqSteps(p, end - p, amplitude);
    return;
  }
  int32_t duty = (r0 >> 4) & 7;
  int32_t reload = (Period(channel) + 1) << 17;
  int32_t& step = PulseStep[channel];
  RunLqChannel(p, end, PulseCounter[channel], LqCyclesPerStep, reload, step > duty ? amplitude : 0, [&] {
    step = (step + 1) & 15;
    return step > duty ? amplitude : 0;
  });
}

void Vrc6Sound_RenderPulseHq(int channel) {
  channel &= 1;
  int32_t end = HqSoundPosition();
  int32_t i = StartOf(channel, end);
  Position[channel] = end;
  if (!ChannelOn(channel)) return;
  uint8_t r0 = Reg(channel, 0);
  int32_t amplitude = (r0 & 0x0F) * kHqScale;
  if (r0 & 0x80) {
    AddHqCycles(i, end, amplitude);
    return;
  }
  int32_t duty = (r0 >> 4) & 7;
  int32_t& step = PulseStep[channel];
  int32_t value = step > duty ? amplitude : 0;
  RunTimerHq(i, end, PulseCounter[channel], Period(channel) + 1, value, [&] {
    step = (step + 1) & 15;
    return step > duty ? amplitude : 0;
  });
}

void Vrc6Sound_RenderSawLq() {
  int32_t end = LqSoundPosition();
  if (end <= Position[2]) return;
  int32_t p = StartOf(2, end);
  Position[2] = end;
  if (!ChannelOn(2)) return;
  int32_t rate = Reg(2, 0) & 0x3F;
  int32_t reload = (Period(2) + 1) << 18;
  // Unlike the pulses, a step that moves the accumulator already adds its new output.
  while (p < end) {
    int32_t run = std::min(end - p, StepsToReach0(SawLqCounter, LqCyclesPerStep));
    AddLqSteps(p, run - 1, SawLqOutput);
    p += run - 1;
    if (RunLqCounter(SawLqCounter, LqCyclesPerStep, run, reload, [&] {
          SawLqAccumulator += rate;
          if (++SawLqStepCount == 7) {
            SawLqStepCount = 0;
            SawLqAccumulator = 0;
          }
        })) {
      SawLqOutput = ((SawLqAccumulator >> 3) & 0x1F) * kLqScale;
    }
    AddLqSteps(p++, 1, SawLqOutput);
  }
}

void Vrc6Sound_RenderSawHq() {
  int32_t end = HqSoundPosition();
  int32_t i = StartOf(2, end);
  Position[2] = end;
  if (!ChannelOn(2)) return;
  int32_t rate = Reg(2, 0) & 0x3F;
  int32_t value = ((SawHqAccumulator >> 3) & 0x1F) * kHqScale;
  RunTimerHq(i, end, SawHqCounter, (Period(2) + 1) * 2, value, [&] {
    SawHqAccumulator += rate;
    if (++SawHqStepCount == 7) {
      SawHqStepCount = 0;
      SawHqAccumulator = 0;
    }
    return ((SawHqAccumulator >> 3) & 0x1F) * kHqScale;
  });
}

void Vrc6Sound_EndFrameLq(int carry) {
  Vrc6Sound_RenderPulseLq(0);
  Vrc6Sound_RenderPulseLq(1);
  Vrc6Sound_RenderSawLq();
  for (int32_t& p : Position) p = carry;
}

void Vrc6Sound_EndFrameHq() {
  Vrc6Sound_RenderPulseHq(0);
  Vrc6Sound_RenderPulseHq(1);
  Vrc6Sound_RenderSawHq();
}

void Vrc6Sound_Rebase(int position) {
  for (int32_t& p : Position) p = position;
}

void Vrc6Sound_Write(uint32_t address, uint8_t value) {
  int channel;
  switch (address & 0xF000) {
    case 0x9000:
      channel = 0;
      break;
    case 0xA000:
      channel = 1;
      break;
    case 0xB000:
      channel = 2;
      break;
    default:
      return;
  }
  int r = int(address & 3);  // address lines 2-11 are not decoded
  if (r == 3) return;
  if (Vrc6ChannelRenderer[channel] != nullptr) Vrc6ChannelRenderer[channel](channel);
  InesMapperBytes[kRegBase[channel] + r] = value;
}

void Vrc6Sound_Setup() {
  ExpansionSound.endFrameLowQuality = Vrc6Sound_EndFrameLq;
  ExpansionSound.endFrameHighQuality = Vrc6Sound_EndFrameHq;
  ExpansionSound.rebaseHighQuality = Vrc6Sound_Rebase;
  ExpansionSound.soundSettingsChanged = Vrc6Sound_Setup;
  ExpansionSound.releaseSoundChip = Release;
  for (int32_t& p : Position) p = 0;
  PulseCounter[0] = PulseCounter[1] = 0;
  PulseStep[0] = PulseStep[1] = 0;
  SawHqCounter = 0;
  // The sawtooth's accumulator, step count and low-quality counter run on across set-ups.
  if (CoreSettings.soundRate == 0) {
    Release();
  } else if (CoreSettings.soundQuality > 0) {
    Vrc6ChannelRenderer[0] = Vrc6ChannelRenderer[1] = Vrc6Sound_RenderPulseHq;
    Vrc6ChannelRenderer[2] = RenderSawHqChannel;
  } else {
    Vrc6ChannelRenderer[0] = Vrc6ChannelRenderer[1] = Vrc6Sound_RenderPulseLq;
    Vrc6ChannelRenderer[2] = RenderSawLqChannel;
  }
}

void Vrc6Sound_NsfInit() {
  // The NSF player has no old-style board; its registers still live in the shared bytes.
  if (InesMapperBytes == nullptr) BindInesSharedState();
  Vrc6Sound_Setup();
  MapWriteRange(0x8000, 0xBFFF, Vrc6Sound_Write);
}
