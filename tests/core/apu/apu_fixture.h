// Drives the audio unit directly: a bare processor state, the handler tables and work RAM,
// register writes through the handler table and time advanced one instruction at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/apu/apu.h"
#include "core/apu/sound.h"
#include "core/apu/sound_filter.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"
#include "support/driver_double.h"

namespace apu_test {

inline uint8_t TestRam[kRamSize];

// Boots a minimal machine: the given video system and sound rate/quality, the APU powered.
inline void BootApu(int32_t pal, int32_t rate, int32_t quality = 0) {
  driver_double::Reset();
  SetRamBlock(TestRam);
  InitCpu();
  ResetHandlerTables();
  ExpansionSound = ExpansionSoundHooks{};
  CoreSettings = CoreSettingsRecord{};
  CoreSettings.soundVolume = 100;
  PalEmulation = pal;
  CoreSettings.soundQuality = quality;
  SetSoundRate(rate);
  ResetSoundFilterState();
  CpuTimestamp = 0;
  ApuPower();
}

inline void Write(uint32_t address, uint8_t value) { WriteHandlers[address](address, value); }
inline uint8_t Read(uint32_t address) { return ReadHandlers[address](address); }

// One "instruction" of n cycles, charged the way the processor does.
inline void Step(int32_t cycles) {
  CpuTimestamp += cycles;
  AdvanceApu(cycles);
}

// CPU cycles of frame f: NTSC frames alternate 29780/29781 (29780.5 average, the short
// pre-render line every other frame), PAL frames 33247/33248.
inline int32_t FrameCycles(int32_t pal, int32_t frame) {
  return pal ? 33247 + (frame & 1) : 29780 + (frame & 1);
}

// Runs one frame in 7-cycle instructions, flushes it and starts the next; the sample count.
inline int32_t RunFrame(int32_t pal, int32_t frame) {
  int32_t cycles = FrameCycles(pal, frame);
  for (int32_t done = 0; done < cycles;) {
    int32_t n = cycles - done < 7 ? cycles - done : 7;
    Step(n);
    done += n;
  }
  int32_t count = ApuFlushFrame();
  CpuTimestamp = 0;
  return count;
}

}  // namespace apu_test
