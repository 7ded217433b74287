// Low-quality renderers: the channels straight into output-rate sample slots, 16 steps per
// sample. Counters hold time in 1/131072 CPU cycle; LqCyclesPerStep is one step.
#include <algorithm>

#include "core/apu/apu.h"
#include "core/apu/sound.h"
#include "core/apu/sound_render.h"
#include "core/apu/sound_runs.h"

// The sweep target is checked whether or not the sweep itself is enabled. With period 0x600 and
// shift 1 the sum is 0x600 + 0x300 = 0x900, so the square is silent. Bit 11 alone is enough to
// test, because two values of at most 0x7FF add up to no more than 0xFFE.
bool SquareAudible(int32_t square) {
  int32_t period = SquareCurrentPeriod[square];
  if (period < 8 || period > 0x7FF) return false;
  uint8_t sweep = ApuRegs[square * 4 + 1];
  if (!(sweep & 8) && ((period + (period >> (sweep & 7))) & 0x800)) return false;
  return ApuLength[square] != 0;
}

int32_t EnvelopeOutput(int32_t unit) {
  const ApuEnvelopeState& e = ApuEnvelope[unit];
  return (e.mode & 1) ? (e.speed & 15) : (e.volume & 15);
}

// Both renderers add the mixed value for each step and move a channel's counter by its step
// (0 when the channel stands still); a channel advances when its counter reaches 0 or below,
// and the value changes from the next step. They take the steps in runs up to the next
// advance instead of one at a time, with the same sums and the same counters.
void RenderSquaresLq() {
  int32_t end = LqSoundPosition();
  int32_t start = ApuRenderPos[0];
  // Never backward: a render after sound time moved back must not add into mixed slots.
  if (end <= start) return;
  ApuRenderPos[0] = end;

  int32_t step[2];
  int32_t reload[2];
  int32_t wave[2][8];
  for (int32_t i = 0; i < 2; i++) {
    bool on = SquareAudible(i);
    step[i] = on ? LqCyclesPerStep : 0;
    int32_t volume = on ? EnvelopeOutput(i) : 0;
    int32_t duty = SquareDutyTable[ApuRegs[i * 4] >> 6];
    for (int32_t k = 0; k < 8; k++) wave[i][k] = k < duty ? volume : 0;
    reload[i] = (SquareCurrentPeriod[i] + 1) << 18;
  }
  int32_t& phase1 = SquarePhase[0];
  int32_t& phase2 = SquarePhase[1];
  int32_t& counter1 = ApuRender.squareLqCounter[0];
  int32_t& counter2 = ApuRender.squareLqCounter[1];
  phase1 &= 7;
  phase2 &= 7;
  int32_t value = SquareMixTable[wave[0][phase1] + wave[1][phase2]];

  for (int32_t p = start; p < end;) {
    int32_t run = end - p;
    if (step[0]) run = std::min(run, StepsToReach0(counter1, step[0]));
    if (step[1]) run = std::min(run, StepsToReach0(counter2, step[1]));
    AddLqSteps(p, run, value);
    p += run;
    bool changed = false;
    if (step[0])
      changed |= RunLqCounter(counter1, step[0], run, reload[0], [&] { phase1 = (phase1 + 1) & 7; });
    if (step[1])
      changed |= RunLqCounter(counter2, step[1], run, reload[1], [&] { phase2 = (phase2 + 1) & 7; });
    if (changed) value = SquareMixTable[wave[0][phase1] + wave[1][phase2]];
  }
}

void RenderTndLq() {
  int32_t end = LqSoundPosition();
  int32_t start = ApuRenderPos[2];
  if (end <= start) return;
  ApuRenderPos[2] = end;

  int32_t triPeriod = (((ApuRegs[11] & 7) << 8) | ApuRegs[10]) + 1;
  // A period of 4 or less is far above hearing: the level is held instead.
  int32_t triStep = (ApuLength[2] && TriangleLinearCounter && triPeriod > 4) ? LqCyclesPerStep : 0;
  int32_t noiseStep = ApuLength[3] ? LqCyclesPerStep : 0;
  int32_t noiseVolume = ApuLength[3] ? 2 * EnvelopeOutput(2) : 0;
  int32_t noiseHalf = NoiseHalfPeriodTable[ApuRegs[14] & 15];
  uint8_t noiseMode = ApuRegs[14];
  int32_t dac = ApuDmc.dac & 0x7F;
  int32_t triReload = triPeriod << 17;
  int32_t noiseReload = noiseHalf << 18;

  int32_t& triCounter = ApuRender.triangleLqCounter;
  int32_t& noiseCounter = ApuRender.noiseLqCounter;
  TrianglePhase &= 31;
  int32_t& triLevel = ApuRender.triangleLqLevel;
  triLevel = 3 * TriangleLevel(TrianglePhase);
  int32_t noiseOut = (NoiseShift & 0x4000) ? 0 : noiseVolume;
  int32_t value = TndMixTable[noiseOut + triLevel + dac];

  for (int32_t p = start; p < end;) {
    int32_t run = end - p;
    if (triStep) run = std::min(run, StepsToReach0(triCounter, triStep));
    if (noiseStep) run = std::min(run, StepsToReach0(noiseCounter, noiseStep));
    AddLqSteps(p, run, value);
    p += run;
    bool changed = false;
    if (triStep &&
        RunLqCounter(triCounter, triStep, run, triReload, [] { TrianglePhase = (TrianglePhase + 1) & 31; })) {
      triLevel = 3 * TriangleLevel(TrianglePhase);
      changed = true;
    }
    if (noiseStep && RunLqCounter(noiseCounter, noiseStep, run, noiseReload,
                                  [&] { NoiseShift = ClockNoiseShift(NoiseShift, noiseMode); })) {
      noiseOut = (NoiseShift & 0x4000) ? 0 : noiseVolume;
      changed = true;
    }
    if (changed) value = TndMixTable[noiseOut + triLevel + dac];
  }
}
