// Audio unit: channels, registers and frame sequencer.
#include "core/apu.h"

#include "core/state_var.h"

// PLACEHOLDER(audio unit): the channels and the frame sequencer are being built.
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
// The register must start non-zero: a feedback shift register holding only zeros would keep
// producing zeros.
uint16_t NoiseShift = 1;
ApuDmcState ApuDmc;
// Counted in 1/48 CPU cycle, so the half cycle in 7457.5 stays exact: 7457.5 * 48 = 357960.
int32_t FrameCountdown = kFramePeriodNtsc;
int32_t FramePeriod = kFramePeriodNtsc;
uint8_t FrameStep;
uint8_t FrameMode;
uint8_t ApuStatus;
uint8_t ApuEnabled;
// Holds just the terminator, so a walk that stops at the null pointer finds no records.
StateVar SoundStateTable[] = {{nullptr, 0, nullptr}};

void ApuPower() {}
void InstallApuHandlers() {}
void ResetApu() {}
void AdvanceApu(int32_t) {}
void WriteApuChannel(uint32_t, uint8_t) {}
void WriteApuDmc(uint32_t, uint8_t) {}
void WriteApuStatus(uint32_t, uint8_t) {}
void WriteApuFrameCounter(uint32_t, uint8_t) {}
// Zero reads as no channel running and no interrupt pending.
uint8_t ReadApuStatus(uint32_t) { return 0; }
void FixApuAfterStateLoad() {}
void ApuPreSave() {}
void StepFrameSequencer() {}
void ClockApuUnits(int32_t) {}
void SetDmcSyncValues(int32_t, int32_t) {}
