// Audio unit: the five channels, their registers at 0x4000-0x4017, the frame sequencer, the
// DMC's sample fetches and the two APU interrupt sources. Turning this state into samples
// is core/apu/sound.h; every change of a channel's audible state first runs that channel's
// renderer so the sound up to the present is made with the old state.
#pragma once

#include <cstdint>

struct StateVar;

// ---- Channel state (all single-instance globals) ---------------------------------------

// One envelope unit (square 1, square 2, noise).
struct ApuEnvelopeState {
  uint8_t speed;    // "E?SP" register bits 0-3: divider period, or the constant volume
  uint8_t mode;     // "E?MO" register bits 4-5 >> 4: bit 0 constant volume, bit 1 loop
  uint8_t divider;  // "E?D1"
  uint8_t volume;   // "E?DV" decay level 0-15
  int32_t restart;  // set by the channel's fourth register; not saved
};

// The delta-modulation channel.
struct ApuDmcState {
  uint8_t control;       // "5FMT" last $4010: 7 IRQ, 6 loop, 0-3 rate
  uint8_t addressReg;    // "5ADL" last $4012
  uint8_t lengthReg;     // "5SZL" last $4013
  int32_t countdown;     // "5ACC" CPU cycles to the next output bit
  int32_t period;        // CPU cycles per output bit; recomputed, not saved
  uint8_t bitCount;      // "5BIT" 0-7
  int32_t address;       // "5ADD" 15-bit offset of the next sample byte above 0x8000
  int32_t bytesLeft;     // "5SIZ"
  uint8_t shift;         // "5SHF" output shift register
  uint8_t buffer;        // fetched sample byte; not saved
  uint8_t bufferFull;    // "5HVD"
  uint8_t outputActive;  // "5HVS"
  uint8_t dac;           // "RWDA" 0-127
};

extern uint8_t ApuRegs[16];              // "PSG" last value written to 0x4000-0x400F
extern ApuEnvelopeState ApuEnvelope[3];  // square 1, square 2, noise
extern int32_t ApuLength[4];             // "LEN0".."LEN3" square 1, square 2, triangle, noise
extern uint8_t SquareSweepOn[2];         // "SWEE" 0 or 0x80
extern uint8_t SquareSweepDivider[2];    // "SWCT"
extern int32_t SquareCurrentPeriod[2];   // "CRF1", "CRF2" 11-bit timer the sweep rewrites
extern int32_t SquarePhase[2];           // duty step 0-7; not saved
extern uint8_t TriangleLinearCounter;    // "TRIC"
extern uint8_t TriangleLinearReload;     // "TRIM"
extern int32_t TrianglePhase;            // step 0-31 of the ramp; not saved
extern uint16_t NoiseShift;              // "NREG" 15-bit shift register
extern ApuDmcState ApuDmc;
// The two countdowns (FrameCountdown, ApuDmc.countdown) lag by the cycles counted since the
// last ScheduleApuEvent; SyncApuCountdowns brings them up to date.
extern int32_t FrameCountdown;  // "FHCN" in 1/48 CPU cycle
extern int32_t FramePeriod;     // 357960 NTSC (7457.5 cycles) or 399024 PAL; not saved
extern uint8_t FrameStep;       // "FCNT" 0-3
extern uint8_t FrameMode;       // "IQFM" $4017 bits 7-6 >> 6: bit 0 IRQ inhibit, bit 1 five-step
extern uint8_t ApuStatus;       // "SIRQ" bit 6 frame interrupt, bit 7 DMC interrupt
extern uint8_t ApuEnabled;      // "ENCH" last $4015 AND 0x1F

constexpr int32_t kFramePeriodNtsc = 357960;
constexpr int32_t kFramePeriodPal = 399024;
constexpr int32_t kDmcMaxBytes = 0xFF * 16 + 1;  // 4081: the longest sample

extern const uint8_t ApuLengthTable[32];
extern const int32_t NoiseHalfPeriodTable[16];
extern const int32_t DmcPeriodTableNtsc[16];
extern const int32_t DmcPeriodTablePal[16];
extern const int32_t SquareDutyTable[4];
// The DMC's period in CPU cycles for the rate in the low 4 bits of its control byte, on the
// running system's table.
int32_t DmcPeriodFor(uint8_t control);

// The sound records of the save state (section 5), in their fixed order; ends with a null
// pointer.
extern StateVar SoundStateTable[];

// ---- Interfaces ------------------------------------------------------------------------

// Power-on: installs the register handlers, clears the register mirror, runs ResetApu,
// zeroes both wave buffers, the render positions, the envelopes and SoundCycleOffset.
void ApuPower();
// The five handler installations of ApuPower alone.
void InstallApuHandlers();
// Power-on and soft reset: frame sequencer to step 0 of four-step mode, channels silent,
// DMC stopped. Leaves the register mirror, the envelopes and the interrupt requests alone.
void ResetApu();
// ---- Timing: one countdown per instruction ----
// The audio unit's two countdowns are not counted down at every instruction: only
// ApuEventCountdown is, the CPU cycles to the nearest of the next sequencer step, the next
// DMC output bit and, at 0, a sample fetch waiting for the empty buffer. The cycles it has
// counted since ScheduleApuEvent set it are what the two countdowns lag by.
// - Whatever reads a countdown calls SyncApuCountdowns first (AdvanceApuDue, the state
//   writer through ApuPreSave), and so does whatever overwrites one (the 0x4017 write, the
//   movie sync values, the soft reset), so no counted cycle is lost.
// - Whatever brings an event nearer calls ScheduleApuEvent after the change (a sample
//   started, a countdown written). An event scheduled too early only costs a call of
//   AdvanceApuDue that finds nothing due.
// - A state load syncs before it reads the records (a countdown the state lacks keeps what
//   was counted); FixApuAfterStateLoad drops any lag left, so values set outright are exact.
extern int32_t ApuEventCountdown;
void SyncApuCountdowns();
// Makes the countdowns as they stand the exact ones (after they were set outright).
void DropApuLag();
// Syncs, then counts down to the nearest event from the exact countdowns.
void ScheduleApuEvent();

// Advances the audio unit by the CPU cycles of one instruction (called after each fetch):
// the frame sequencer, one DMC fetch when its buffer is empty, and the DMC output unit. Most
// instructions only count down; AdvanceApuDue does the rest when a sequencer step, a DMC
// fetch or a DMC output bit is due.
void AdvanceApuDue();
inline void AdvanceApu(int32_t cycles) {
  ApuEventCountdown -= cycles;
  if (ApuEventCountdown <= 0) AdvanceApuDue();
}

void WriteApuChannel(uint32_t address, uint8_t value);       // 0x4000-0x400F
void WriteApuDmc(uint32_t address, uint8_t value);           // 0x4010-0x4013
void WriteApuStatus(uint32_t address, uint8_t value);        // 0x4015
void WriteApuFrameCounter(uint32_t address, uint8_t value);  // 0x4017; boards call it too
uint8_t ReadApuStatus(uint32_t address);                     // 0x4015; PeekMode clears nothing

// After a state load: recomputes the DMC period and brings every restored value back into
// the range the channels and mix tables can take.
void FixApuAfterStateLoad();
// Run by the state writer before writing: brings the countdowns up to date.
void ApuPreSave();

// The frame sequencer's event and the units it clocks (also used by the 0x4017 write).
void StepFrameSequencer();
void ClockApuUnits(int32_t step);
// Starts the DMC sample over from the address and length registers.
void RestartDmcSample();

// Sets the DMC output unit's countdown and bit count from a movie's sync values, clamped
// to 1..period and 0..7 (they come from the user or a movie file).
void SetDmcSyncValues(int32_t countdown, int32_t bitCount);
