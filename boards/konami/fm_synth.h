// A two-operator FM synthesiser of the kind inside the VRC7: six melodic channels of two
// slots each (modulator and carrier), fifteen built-in instruments and one user instrument
// held in registers 0x00-0x07, no rhythm section. Computed at the output rate: each sample
// advances the chip by (clock / 72) / rate of its own cycles through rate-adjusted steps.
#pragma once

#include <cstdint>

// One operator slot. Slot 2n is the modulator and 2n + 1 the carrier of channel n.
struct FmSlot {
  // Patch fields.
  int32_t TL, FB, EG, ML, AR, DR, SL, RR, KR, KL, AM, PM, WF;
  int32_t type;      // 0 modulator, 1 carrier
  int32_t feedback;  // modulator: averaged output, the carrier's phase modulation
  int32_t output[2];  // current and previous
  const uint16_t* sineTable;  // full or half sine, in decibel steps
  int32_t phase, phaseStep, phaseOutput;  // phase output: 9 bits
  int32_t fnum, block, volume;            // volume: the carrier's level (0-60)
  int32_t sustain;
  int32_t totalLevel;
  int32_t keyScale;  // rks
  int32_t envelopeState, envelopePhase, envelopeStep, envelopeOutput;
};

struct FmCore {
  int32_t addressLatch;
  int32_t lastOutput;
  uint32_t realStep, time, chipStep;
  int32_t previous, next;
  uint8_t registers[26];  // 0x10-0x15, 0x20-0x25, 0x30-0x35, then 0x00-0x07
  int32_t slotOnFlags[12];
  int32_t vibratoPhase, vibratoValue, tremoloPhase, tremoloValue;
  int32_t quality;
  int32_t instrumentNumbers[6];
  int32_t keyStatus[6];
  FmSlot slots[12];
  uint32_t mask;  // bit n: channel n silent
};

// Builds the tables for the clock and rate (only those whose input changed) and returns a
// new reset core, or null when memory ran out.
FmCore* FmCore_Create(uint32_t clock, uint32_t rate);
void FmCore_Free(FmCore* core);
void FmCore_Reset(FmCore* core);
// Rebuilds the rate tables for a new output rate.
void FmCore_SetRate(FmCore* core, uint32_t rate);
void FmCore_WriteRegister(FmCore* core, uint32_t index, uint32_t value);
// Adds count samples, each (s + 0x8000) << shift with s the signed 16-bit chip output.
void FmCore_RenderAdd(FmCore* core, int32_t* buffer, int32_t count, int32_t shift);

// Operations kept for completeness; the VRC7 glue does not call them.
void FmCore_SetQuality(FmCore* core, int32_t quality);
int32_t FmCore_CalcResampled(FmCore* core);
uint32_t FmCore_SetMask(FmCore* core, uint32_t mask);
uint32_t FmCore_ToggleMask(FmCore* core, uint32_t mask);
void FmCore_RefreshAll(FmCore* core);
void FmCore_WritePort(FmCore* core, uint32_t port, uint32_t value);

// Read-only views of the tables the last FmCore_Create or FmCore_SetRate built, so that a test
// can hold entries against the rules they are built by.
struct FmTableView {
  const uint16_t* attackCurve;            // [128]
  const int16_t* dbToLinear;              // [1024]
  const uint16_t* fullSine;               // [512]
  const uint16_t* halfSine;               // [512]
  const int32_t (*totalLevel)[8][64][4];  // [fnum >> 5][block][level][KL]
  const int32_t (*phaseStep)[8][16];      // [fnum][block][ML]
};
FmTableView FmCore_Tables();
