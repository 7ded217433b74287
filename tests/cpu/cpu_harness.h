// A bare processor for the processor tests: 2 KB RAM, a flat 64 KB test memory behind
// recording handlers, a quiet audio unit, and helpers to run single instructions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace cpu_test {

extern uint8_t Ram[kRamSize];
extern uint8_t Memory[0x10000];  // what the recording handlers serve above 0x1FFF

struct BusAccess {
  char kind;  // 'r' or 'w'
  uint16_t address;
  uint8_t value;
  bool operator==(const BusAccess&) const = default;
};
extern std::vector<BusAccess> Trace;  // every handler access since the last ClearTrace
std::string Describe(const std::vector<BusAccess>& accesses);

// InitCpu, RAM and the handler tables at power-on state, no cycle hook, NTSC, an audio unit
// that raises no interrupt, CpuTimestamp 0.
void ResetMachine();
// Installs recording handlers at every address: RAM (mirrored) below 0x2000, Memory above.
void MapRecordingMemory();
// Puts bytes into Memory (or RAM below 0x2000) without touching the trace.
void Poke(uint16_t address, std::initializer_list<uint8_t> bytes);
void SetVector(uint16_t vector, uint16_t target);
// Registers as a program would find them; the budget is zeroed and no request is pending.
void StartAt(uint16_t pc, uint8_t p = 0x24, uint8_t s = 0xFD);
// Runs exactly one step of CpuInterpreter: one instruction, or one interrupt sequence, or
// a reset. The budget is set to 0 first, then one dot is handed over.
void Step();
void ClearTrace();

}  // namespace cpu_test
