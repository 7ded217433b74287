// Audio unit timing: the per-instruction step, the frame sequencer and the units it clocks
// (envelopes, sweeps, length and linear counters), the DMC's fetches and output unit.
#include "core/apu/apu.h"
#include "core/apu/sound.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"

// One sample byte over the CPU bus: four DMA reads of one cycle each (the last value read
// is the byte), so every fetch costs the processor four cycles.
static void FetchDmcByte() {
  uint32_t address = 0x8000 + (ApuDmc.address & 0x7FFF);
  uint8_t value = 0;
  for (int32_t i = 0; i < 4; i++) value = ReadDmaByte(address);
  ApuDmc.buffer = value;
  ApuDmc.bytesLeft -= 1;
  ApuDmc.bufferFull = 1;
  ApuDmc.address = (ApuDmc.address + 1) & 0x7FFF;
  if (ApuDmc.bytesLeft == 0) {
    if (ApuDmc.control & 0x40) {
      RestartDmcSample();
    } else {
      // The flag is set at a non-looping end even with the IRQ disabled; only the request
      // needs control bit 7.
      ApuStatus |= 0x80;
      if (ApuDmc.control & 0x80) RaiseIrq(IrqDmc);
    }
  }
}

// The output unit's bits whose time has come (AdvanceApu has counted the countdown down).
static void ClockDmcOutput() {
  while (ApuDmc.countdown <= 0) {
    if (ApuDmc.outputActive) {
      if (CoreSettings.soundRate) {
        // Render up to the exact cycle of this bit, not the end of the instruction.
        SoundCycleOffset += ApuDmc.countdown;
        RunApuRenderer(RenderDmc);
        SoundCycleOffset -= ApuDmc.countdown;
      }
      int32_t dac = ApuDmc.dac + ((ApuDmc.shift & 1) ? 2 : -2);
      if (dac >= 0 && dac <= 127) ApuDmc.dac = uint8_t(dac);
      ApuDmc.shift >>= 1;
    }
    ApuDmc.bitCount = (ApuDmc.bitCount + 1) & 7;
    ApuDmc.countdown += ApuDmc.period > 0 ? ApuDmc.period : 1;
    if (ApuDmc.bitCount == 0) {
      if (ApuDmc.bufferFull) {
        ApuDmc.outputActive = 1;
        ApuDmc.shift = ApuDmc.buffer;
        ApuDmc.bufferFull = 0;
      } else {
        ApuDmc.outputActive = 0;
      }
    }
  }
}

int32_t ApuEventCountdown;
static int32_t ApuEventScheduled;  // ApuEventCountdown as ScheduleApuEvent set it

void SyncApuCountdowns() {
  int32_t counted = ApuEventScheduled - ApuEventCountdown;
  FrameCountdown -= counted * 48;
  ApuDmc.countdown -= counted;
  ApuEventScheduled = ApuEventCountdown;
}

void DropApuLag() { ApuEventScheduled = ApuEventCountdown; }

void ScheduleApuEvent() {
  SyncApuCountdowns();
  int32_t frame = FrameCountdown <= 0 ? 0 : FrameCountdown / 48 + (FrameCountdown % 48 != 0);
  int32_t due = ApuDmc.countdown < frame ? ApuDmc.countdown : frame;
  if (ApuDmc.bytesLeft && !ApuDmc.bufferFull) due = 0;
  ApuEventCountdown = ApuEventScheduled = due;
}

// Each part tests its own condition, so a call with nothing due changes nothing.
void AdvanceApuDue() {
  SyncApuCountdowns();
  if (FrameCountdown <= 0) {
    StepFrameSequencer();
    FrameCountdown += FramePeriod;
  }
  if (ApuDmc.bytesLeft && !ApuDmc.bufferFull) FetchDmcByte();
  ClockDmcOutput();
  ScheduleApuEvent();
}

void StepFrameSequencer() {
  if (FrameStep == 0 && FrameMode == 0) {
    ApuStatus |= 0x40;
    RaiseIrq(IrqFrameCounter);
  }
  // Five-step mode: a silent period between steps 3 and 0.
  if (FrameStep == 3 && (FrameMode & 2)) FrameCountdown += FramePeriod;
  ClockApuUnits(FrameStep);
  FrameStep = (FrameStep + 1) & 3;
}

static void ClockSweep(int32_t square) {
  if (!SquareSweepOn[square]) return;
  if (SquareSweepDivider[square]) {
    SquareSweepDivider[square]--;
    if (SquareSweepDivider[square]) return;
  }
  uint8_t reg = ApuRegs[square * 4 + 1];
  SquareSweepDivider[square] = ((reg >> 4) & 7) + 1;
  int32_t shift = reg & 7;
  int32_t p = SquareCurrentPeriod[square];
  if (reg & 8) {
    // Square 1 negates in ones' complement: it subtracts one more than square 2.
    if (p && shift) SquareCurrentPeriod[square] = p - (p >> shift) - (square == 0 ? 1 : 0);
  } else {
    int32_t n = p + (p >> shift);
    if (n & 0x800) {
      // Overflow silences the square until its fourth register is written again.
      SquareSweepOn[square] = 0;
      SquareCurrentPeriod[square] = 0;
    } else if (p && shift) {
      SquareCurrentPeriod[square] = n;
    }
  }
}

static void ClockEnvelope(ApuEnvelopeState& e) {
  if (e.restart) {
    e.divider = e.speed + 1;
    e.volume = 15;
    e.restart = 0;
    return;
  }
  if (e.divider) {
    e.divider--;
    if (e.divider) return;
  }
  e.divider = e.speed + 1;
  if (e.volume || (e.mode & 2)) e.volume = (e.volume - 1) & 15;
}

void ClockApuUnits(int32_t step) {
  RunApuRenderer(RenderSquare1);
  RunApuRenderer(RenderSquare2);
  RunApuRenderer(RenderNoise);
  RunApuRenderer(RenderTriangle);
  if ((step & 1) == 0) {
    if (ApuLength[2] > 0 && !(ApuRegs[8] & 0x80)) ApuLength[2]--;
    if (ApuLength[3] > 0 && !(ApuRegs[12] & 0x20)) ApuLength[3]--;
    for (int32_t i = 0; i < 2; i++) {
      if (ApuLength[i] > 0 && !(ApuRegs[i * 4] & 0x20)) ApuLength[i]--;
      ClockSweep(i);
    }
  }
  if (TriangleLinearReload) {
    TriangleLinearCounter = ApuRegs[8] & 0x7F;
  } else if (TriangleLinearCounter) {
    TriangleLinearCounter--;
  }
  if (!(ApuRegs[8] & 0x80)) TriangleLinearReload = 0;
  for (ApuEnvelopeState& e : ApuEnvelope) ClockEnvelope(e);
}
