// High-quality renderers: one value per CPU cycle into HqWaveBuffer, and the frame end that
// mixes, decimates and keeps the tail for the next frame's filter.
//
// Each value packs the channels' mixer inputs: bits 24-31 the square index (both squares'
// volumes), 16-23 the TND index (3 x triangle + 2 x noise + DMC), 0-15 the expansion chips'
// direct sum. The frame end turns each into the mixed level through the two mix tables.
#include <cstring>

#include "core/apu/apu.h"
#include "core/apu/sound.h"
#include "core/apu/sound_filter.h"
#include "core/apu/sound_render.h"
#include "core/apu/sound_runs.h"

// Claims the cycles from the slot's position up to the present sound time; false when
// there are none (time moved back for a DMC bit must not add into cycles already done).
static bool TakeHqSpan(int32_t slot, int32_t* start, int32_t* end) {
  int32_t s = ApuRenderPos[slot] > 0 ? ApuRenderPos[slot] : 0;
  int32_t e = HqSoundPosition();
  if (e <= s) return false;
  ApuRenderPos[slot] = e;
  *start = s;
  *end = e;
  return true;
}

static void RenderSquareHq(int32_t square) {
  int32_t start, end;
  if (!TakeHqSpan(square, &start, &end)) return;
  // Silent: nothing added, and the phase and counter stand still.
  if (!SquareAudible(square)) return;
  int32_t volume = EnvelopeOutput(square) << 24;
  int32_t duty = SquareDutyTable[ApuRegs[square * 4] >> 6];
  int32_t& phase = SquarePhase[square];
  phase &= 7;
  int32_t value = phase < duty ? volume : 0;
  RunTimerHq(start, end, ApuRender.squareHqCounter[square], SquareCurrentPeriod[square] * 2 + 2, value, [&] {
    phase = (phase + 1) & 7;
    return phase < duty ? volume : 0;
  });
}

static void RenderSquare1Hq() { RenderSquareHq(0); }
static void RenderSquare2Hq() { RenderSquareHq(1); }

static void RenderTriangleHq() {
  int32_t start, end;
  if (!TakeHqSpan(RenderTriangle, &start, &end)) return;
  TrianglePhase &= 31;
  int32_t value = (3 * TriangleLevel(TrianglePhase)) << 16;
  // A stopped triangle holds its last level rather than dropping to 0 (no click).
  if (!ApuLength[2] || !TriangleLinearCounter) {
    AddHqCycles(start, end, value);
    return;
  }
  int32_t reload = (((ApuRegs[11] & 7) << 8) | ApuRegs[10]) + 1;
  RunTimerHq(start, end, ApuRender.triangleHqCounter, reload, value, [] {
    TrianglePhase = (TrianglePhase + 1) & 31;
    return (3 * TriangleLevel(TrianglePhase)) << 16;
  });
}

static void RenderNoiseHq() {
  int32_t start, end;
  if (!TakeHqSpan(RenderNoise, &start, &end)) return;
  // 2 x volume in the TND index; the shift register runs on with the length at 0.
  int32_t volume = ApuLength[3] ? EnvelopeOutput(2) << 17 : 0;
  uint8_t mode = ApuRegs[14];
  int32_t value = (NoiseShift & 0x4000) ? 0 : volume;
  RunTimerHq(start, end, ApuRender.noiseHqCounter, NoiseHalfPeriodTable[mode & 15] * 2, value, [&] {
    NoiseShift = ClockNoiseShift(NoiseShift, mode);
    return (NoiseShift & 0x4000) ? 0 : volume;
  });
}

static void RenderDmcHq() {
  int32_t start, end;
  if (!TakeHqSpan(RenderDmc, &start, &end)) return;
  AddHqCycles(start, end, (ApuDmc.dac & 0x7F) << 16);
}

void SelectHighQualityRenderers() {
  ApuRenderers[RenderSquare1] = RenderSquare1Hq;
  ApuRenderers[RenderSquare2] = RenderSquare2Hq;
  ApuRenderers[RenderTriangle] = RenderTriangleHq;
  ApuRenderers[RenderNoise] = RenderNoiseHq;
  ApuRenderers[RenderDmc] = RenderDmcHq;
}

// Packed indices to the mixed level. The indices are held to the tables: an expansion chip
// whose sum passes 16 bits, or a quality switch that renders a second time over cycles
// left from before, must not read past them.
// The packed value holds still between the channels' steps: a run of equal values is mixed
// once.
static void MixHq(int32_t first, int32_t end) {
  uint32_t packed = 0;
  int32_t mixed = 0;  // packed 0 mixes to 0
  for (int32_t i = first; i < end; i++) {
    uint32_t v = uint32_t(HqWaveBuffer[i]);
    if (v != packed) {
      packed = v;
      uint32_t square = v >> 24;
      uint32_t tnd = (v >> 16) & 0xFF;
      if (square > 31) square = 31;
      if (tnd > 202) tnd = 202;
      mixed = int32_t(v & 0xFFFF) + TndMixTable[tnd] + SquareMixTable[square];
    }
    HqWaveBuffer[i] = mixed;
  }
}

int32_t FlushFrameHighQuality() {
  if (ExpansionSound.endFrameHighQuality) ExpansionSound.endFrameHighQuality();
  int32_t total = HqSoundPosition();
  // The front (the tail kept from the last frame) is mixed already.
  int32_t first = SoundCycleOffset < 0 ? 0 : (SoundCycleOffset > total ? total : SoundCycleOffset);
  MixHq(first, total);
  int kept = 0;
  int32_t count = DecimateSoundHq(HqWaveBuffer, SoundBuffer, total, &kept);
  // The last kept inputs move to the front for the next frame's filter. An input shorter
  // than that (a quality switch just before a short frame) goes to the end of the kept
  // span with silence before it, where the decimator's position expects it.
  int32_t moved = total < kept ? total : kept;
  int32_t to = kept - moved;
  std::memmove(HqWaveBuffer + to, HqWaveBuffer + (total - moved), sizeof(int32_t) * uint32_t(moved));
  std::memset(HqWaveBuffer, 0, sizeof(int32_t) * uint32_t(to));
  std::memset(HqWaveBuffer + kept, 0, sizeof(int32_t) * uint32_t(kHqWaveBufferSize - kept));
  if (ExpansionSound.rebaseHighQuality) ExpansionSound.rebaseHighQuality(kept);
  for (int32_t& p : ApuRenderPos) p = kept;
  SoundCycleOffset = kept;
  return count;
}
