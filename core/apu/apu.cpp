// Audio unit: channel state, the register handlers of 0x4000-0x4017, power-on, soft reset
// and the sound records of the save state.
#include "core/apu/apu.h"

#include <cstring>

#include "core/apu/sound.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/states/save_state.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

uint8_t ApuRegs[16];
ApuEnvelopeState ApuEnvelope[3];
int32_t ApuLength[4];
uint8_t SquareSweepOn[2];
uint8_t SquareSweepDivider[2];
int32_t SquareCurrentPeriod[2];
int32_t SquarePhase[2];
uint8_t TriangleLinearCounter;
uint8_t TriangleLinearReload;
int32_t TrianglePhase;
uint16_t NoiseShift = 1;
ApuDmcState ApuDmc;
// NTSC until the sound set-up picks the system, so a sequencer step never waits on 0.
int32_t FrameCountdown = kFramePeriodNtsc;
int32_t FramePeriod = kFramePeriodNtsc;
uint8_t FrameStep;
uint8_t FrameMode;
uint8_t ApuStatus;
uint8_t ApuEnabled;

// Entry 14 is 28 (hardware has 26): kept so every copy of the emulator times alike for
// movies and netplay.
const uint8_t ApuLengthTable[32] = {10, 254, 20, 2,  40, 4,  80, 6,  160, 8,  60, 10, 14, 12, 28, 14,
                                    12, 16,  24, 18, 48, 20, 96, 22, 192, 24, 72, 26, 16, 28, 32, 30};
const int32_t NoiseHalfPeriodTable[16] = {2,   4,   8,   16,  32,  48,  64,   80,
                                          101, 127, 190, 254, 381, 508, 1017, 2034};
const int32_t DmcPeriodTableNtsc[16] = {428, 380, 340, 320, 286, 254, 226, 214,
                                        190, 160, 142, 128, 106, 84,  72,  54};
const int32_t DmcPeriodTablePal[16] = {397, 353, 315, 297, 265, 235, 209, 198,
                                       176, 148, 131, 118, 98,  78,  66,  50};
const int32_t SquareDutyTable[4] = {1, 2, 4, 6};

StateVar SoundStateTable[] = {
    {&FrameCountdown, 4 | StateMultiByte, "FHCN"},
    {&FrameStep, 1, "FCNT"},
    {ApuRegs, 16, "PSG"},
    {&ApuEnabled, 1, "ENCH"},
    {&FrameMode, 1, "IQFM"},
    {&NoiseShift, 2 | StateMultiByte, "NREG"},
    {&TriangleLinearReload, 1, "TRIM"},
    {&TriangleLinearCounter, 1, "TRIC"},
    {&ApuEnvelope[0].speed, 1, "E0SP"},
    {&ApuEnvelope[1].speed, 1, "E1SP"},
    {&ApuEnvelope[2].speed, 1, "E2SP"},
    {&ApuEnvelope[0].mode, 1, "E0MO"},
    {&ApuEnvelope[1].mode, 1, "E1MO"},
    {&ApuEnvelope[2].mode, 1, "E2MO"},
    {&ApuEnvelope[0].divider, 1, "E0D1"},
    {&ApuEnvelope[1].divider, 1, "E1D1"},
    {&ApuEnvelope[2].divider, 1, "E2D1"},
    {&ApuEnvelope[0].volume, 1, "E0DV"},
    {&ApuEnvelope[1].volume, 1, "E1DV"},
    {&ApuEnvelope[2].volume, 1, "E2DV"},
    {&ApuLength[0], 4 | StateMultiByte, "LEN0"},
    {&ApuLength[1], 4 | StateMultiByte, "LEN1"},
    {&ApuLength[2], 4 | StateMultiByte, "LEN2"},
    {&ApuLength[3], 4 | StateMultiByte, "LEN3"},
    {SquareSweepOn, 2, "SWEE"},
    {&SquareCurrentPeriod[0], 4 | StateMultiByte, "CRF1"},
    {&SquareCurrentPeriod[1], 4 | StateMultiByte, "CRF2"},
    {SquareSweepDivider, 2, "SWCT"},
    {&ApuStatus, 1, "SIRQ"},
    {&ApuDmc.countdown, 4 | StateMultiByte, "5ACC"},
    {&ApuDmc.bitCount, 1, "5BIT"},
    {&ApuDmc.address, 4 | StateMultiByte, "5ADD"},
    {&ApuDmc.bytesLeft, 4 | StateMultiByte, "5SIZ"},
    {&ApuDmc.shift, 1, "5SHF"},
    {&ApuDmc.bufferFull, 1, "5HVD"},
    {&ApuDmc.outputActive, 1, "5HVS"},
    {&ApuDmc.lengthReg, 1, "5SZL"},
    {&ApuDmc.addressReg, 1, "5ADL"},
    {&ApuDmc.control, 1, "5FMT"},
    {&ApuDmc.dac, 1, "RWDA"},
    // The fetched sample byte waiting for the output unit: without it a state saved with a
    // full buffer plays another byte next. Older states lack it and keep the current one.
    {&ApuDmc.buffer, 1, "5BUF"},
    {nullptr, 0, nullptr},
};

int32_t DmcPeriodFor(uint8_t control) {
  return (PalEmulation ? DmcPeriodTablePal : DmcPeriodTableNtsc)[control & 15];
}

void RestartDmcSample() {
  ApuDmc.address = (ApuDmc.addressReg << 6) + 0x4000;
  ApuDmc.bytesLeft = (ApuDmc.lengthReg << 4) + 1;
  ScheduleApuEvent();
}

static void LoadEnvelope(int32_t unit, uint8_t value) {
  ApuEnvelope[unit].mode = (value & 0x30) >> 4;
  ApuEnvelope[unit].speed = value & 0x0F;
}

// The fourth register of a square: length load (only while enabled), sweep and phase.
static void WriteSquareTimerHigh(int32_t square, uint8_t value) {
  if (ApuEnabled & (1 << square)) {
    RunApuRenderer(square == 0 ? RenderSquare1 : RenderSquare2);
    ApuLength[square] = ApuLengthTable[value >> 3];
  }
  uint8_t sweep = ApuRegs[square * 4 + 1];
  SquareSweepOn[square] = sweep & 0x80;
  SquareSweepDivider[square] = ((sweep >> 4) & 7) + 1;
  SquareCurrentPeriod[square] = ((value & 7) << 8) | ApuRegs[square * 4 + 2];
  SquarePhase[square] = 7;
  ApuEnvelope[square].restart = 1;
}

void WriteApuChannel(uint32_t address, uint8_t value) {
  int32_t reg = address & 15;
  switch (reg) {
    case 0x0:
    case 0x4:
      RunApuRenderer(reg == 0 ? RenderSquare1 : RenderSquare2);
      LoadEnvelope(reg >> 2, value);
      break;
    case 0x1:
    case 0x5:
      SquareSweepOn[reg >> 2] = value & 0x80;
      break;
    case 0x2:
    case 0x6:
      RunApuRenderer(reg == 2 ? RenderSquare1 : RenderSquare2);
      SquareCurrentPeriod[reg >> 2] = (SquareCurrentPeriod[reg >> 2] & ~0xFF) | value;
      break;
    case 0x3:
    case 0x7:
      // The sweep reload reads this square's sweep and low-period bytes, already stored.
      WriteSquareTimerHigh(reg >> 2, value);
      break;
    case 0xA:
      RunApuRenderer(RenderTriangle);
      break;
    case 0xB:
      RunApuRenderer(RenderTriangle);
      if (ApuEnabled & 4) ApuLength[2] = ApuLengthTable[value >> 3];
      TriangleLinearReload = 1;
      break;
    case 0xC:
      RunApuRenderer(RenderNoise);
      LoadEnvelope(2, value);
      break;
    case 0xE:
      RunApuRenderer(RenderNoise);
      break;
    case 0xF:
      RunApuRenderer(RenderNoise);
      if (ApuEnabled & 8) ApuLength[3] = ApuLengthTable[value >> 3];
      ApuEnvelope[2].restart = 1;
      break;
    default:  // 0x4008, 0x4009, 0x400D: stored only
      break;
  }
  ApuRegs[reg] = value;
}

void WriteApuDmc(uint32_t address, uint8_t value) {
  switch (address & 3) {
    case 0:
      RunApuRenderer(RenderDmc);
      ApuDmc.period = DmcPeriodFor(value);
      if (ApuStatus & 0x80) {
        if (value & 0x80) {
          RaiseIrq(IrqDmc);
        } else {
          ClearIrq(IrqDmc);
          ApuStatus &= ~0x80;
        }
      }
      ApuDmc.control = value;
      break;
    case 1:
      RunApuRenderer(RenderDmc);
      ApuDmc.dac = value & 0x7F;
      break;
    case 2:
      ApuDmc.addressReg = value;
      break;
    case 3:
      ApuDmc.lengthReg = value;
      break;
  }
}

void WriteApuStatus(uint32_t, uint8_t value) {
  RunApuRenderer(RenderSquare1);
  RunApuRenderer(RenderSquare2);
  RunApuRenderer(RenderTriangle);
  RunApuRenderer(RenderNoise);
  RunApuRenderer(RenderDmc);
  for (int32_t i = 0; i < 4; i++) {
    if (!(value & (1 << i))) ApuLength[i] = 0;
  }
  if (value & 0x10) {
    if (ApuDmc.bytesLeft == 0) RestartDmcSample();
  } else {
    ApuDmc.bytesLeft = 0;
  }
  ApuStatus &= ~0x80;
  ClearIrq(IrqDmc);
  ApuEnabled = value & 0x1F;
  ScheduleApuEvent();
}

void WriteApuFrameCounter(uint32_t, uint8_t value) {
  SyncApuCountdowns();
  FrameStep = 0;
  // Bit 7: one quarter and half clock at once, with the mode still the old one.
  if (value & 0x80) StepFrameSequencer();
  FrameStep = 1;
  FrameCountdown = FramePeriod;
  // Every write clears the frame interrupt, whatever the new mode.
  ClearIrq(IrqFrameCounter);
  FrameMode = value >> 6;
  ApuStatus &= ~0x40;
  ScheduleApuEvent();
}

uint8_t ReadApuStatus(uint32_t) {
  uint8_t result = ApuStatus & 0xC0;
  for (int32_t i = 0; i < 4; i++) {
    if (ApuLength[i]) result |= 1 << i;
  }
  if (ApuDmc.bytesLeft) result |= 0x10;
  // A debugger peek must not acknowledge the frame interrupt.
  if (!PeekMode) {
    ApuStatus &= ~0x40;
    ClearIrq(IrqFrameCounter);
  }
  return result;
}

void InstallApuHandlers() {
  MapWriteRange(0x4000, 0x400F, WriteApuChannel);
  MapWriteRange(0x4010, 0x4013, WriteApuDmc);
  MapWriteRange(0x4017, 0x4017, WriteApuFrameCounter);
  MapWriteRange(0x4015, 0x4015, WriteApuStatus);
  MapReadRange(0x4015, 0x4015, ReadApuStatus);
}

void SetDmcSyncValues(int32_t countdown, int32_t bitCount) {
  SyncApuCountdowns();
  int32_t period = ApuDmc.period > 0 ? ApuDmc.period : DmcPeriodFor(ApuDmc.control);
  if (countdown < 1) countdown = 1;
  if (countdown > period) countdown = period;
  ApuDmc.countdown = countdown;
  ApuDmc.bitCount = uint8_t(bitCount & 7);
  ScheduleApuEvent();
}

void ResetApu() {
  SyncApuCountdowns();
  FrameCountdown = FramePeriod;
  FrameMode = 0;
  FrameStep = 0;
  NoiseShift = 1;
  for (int32_t i = 0; i < 2; i++) {
    ApuRender.squareHqCounter[i] = 0x800;
    ApuRender.squareLqCounter[i] = LqCyclesPerStep ? 0x10000000 / LqCyclesPerStep : 1;
    SquareSweepOn[i] = 0;
    SquareCurrentPeriod[i] = 0;
  }
  ApuRender.triangleHqCounter = 1;
  ApuRender.noiseHqCounter = 0x800;
  ApuDmc.outputActive = 0;
  ApuDmc.bufferFull = 0;
  ApuStatus = 0;
  ApuDmc.dac = 0;
  TriangleLinearCounter = 0;
  TriangleLinearReload = 0;
  TrianglePhase = 0;
  ApuEnabled = 0;
  for (int32_t i = 0; i < 4; i++) ApuLength[i] = 0;
  ApuDmc.control = 0;
  ApuDmc.addressReg = 0;
  ApuDmc.lengthReg = 0;
  ApuDmc.address = 0;
  ApuDmc.bytesLeft = 0;
  ApuDmc.shift = 0;
  ApuDmc.countdown = 1;
  ApuDmc.bitCount = 0;
  // A movie of an older recorder whose state lacks the sound section: the DMC's position
  // comes from the numbers the player gave in the replay dialog, so the replay stays in sync.
  if (MovieCompatMode && SoundSectionMissing && IsMoviePlaying())
    SetDmcSyncValues(MovieSyncOffset, MovieSyncFrom & 0xFF);
  ScheduleApuEvent();
}

void ApuPower() {
  InstallApuHandlers();
  std::memset(ApuRegs, 0, sizeof ApuRegs);
  ResetApu();
  std::memset(HqWaveBuffer, 0, sizeof HqWaveBuffer);
  std::memset(LqWaveBuffer, 0, sizeof LqWaveBuffer);
  std::memset(ApuRenderPos, 0, sizeof ApuRenderPos);
  std::memset(ApuEnvelope, 0, sizeof ApuEnvelope);
  SoundCycleOffset = 0;
  ApuDmc.period = DmcPeriodFor(ApuDmc.control);
}

void FixApuAfterStateLoad() {
  DropApuLag();  // the countdowns hold exact values: loaded, or synced before the load
  ApuDmc.period = DmcPeriodFor(ApuDmc.control);
  ApuDmc.dac &= 0x7F;
  ApuDmc.address &= 0x7FFF;
  // A state is outside input: every value that indexes a table, sizes a loop or drives a
  // countdown is brought back into the range the hardware can reach.
  for (ApuEnvelopeState& e : ApuEnvelope) {
    e.speed &= 0x0F;
    e.volume &= 0x0F;
    e.mode &= 3;
  }
  FrameStep &= 3;
  FrameMode &= 3;
  ApuDmc.bitCount &= 7;
  if (ApuDmc.countdown < 1) ApuDmc.countdown = 1;
  // A rate change leaves the bit in progress on the old rate's time, so the countdown can
  // hold up to the longest period of the table, not only the current one.
  const int32_t longest = DmcPeriodFor(0);
  if (ApuDmc.countdown > longest) ApuDmc.countdown = longest;
  if (FrameCountdown < 1) FrameCountdown = 1;
  // In five-step mode the step after step 3 comes one period later: up to two periods.
  if (FrameCountdown > 2 * FramePeriod) FrameCountdown = 2 * FramePeriod;
  if (ApuDmc.bytesLeft < 0) ApuDmc.bytesLeft = 0;
  if (ApuDmc.bytesLeft > kDmcMaxBytes) ApuDmc.bytesLeft = kDmcMaxBytes;
  // The sweep adds period >> shift to the period; an 11-bit timer keeps that in range.
  for (int32_t i = 0; i < 2; i++) {
    SquareCurrentPeriod[i] &= 0x7FF;
    SquareSweepOn[i] &= 0x80;
  }
  NoiseShift &= 0x7FFF;
  ApuEnabled &= 0x1F;
  ScheduleApuEvent();
}

void ApuPreSave() { SyncApuCountdowns(); }
