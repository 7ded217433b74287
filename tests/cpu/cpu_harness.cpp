// The bare processor of the processor tests.
#include "cpu_harness.h"

#include <cstdio>
#include <cstring>

#include "core/apu/apu.h"
#include "core/machine/machine.h"
#include "support/driver_double.h"

namespace cpu_test {

uint8_t Ram[kRamSize];
uint8_t Memory[0x10000];
std::vector<BusAccess> Trace;

static uint8_t RecordingRead(uint32_t address) {
  // Below 0x2000 the address folds onto the 2 KB of RAM: 0x0B34 reads Ram[0x334]. The trace keeps
  // the unfolded address, so tests can tell mirrors apart.
  uint8_t value = address < 0x2000 ? Ram[address & 0x7FF] : Memory[address];
  Trace.push_back({'r', uint16_t(address), value});
  return value;
}

static void RecordingWrite(uint32_t address, uint8_t value) {
  Trace.push_back({'w', uint16_t(address), value});
  if (address < 0x2000)
    Ram[address & 0x7FF] = value;
  else
    Memory[address] = value;
}

std::string Describe(const std::vector<BusAccess>& accesses) {
  std::string text;
  char item[24];
  for (const BusAccess& a : accesses) {
    std::snprintf(item, sizeof item, "%c %04X %02X; ", a.kind, a.address, a.value);
    text += item;
  }
  return text;
}

void ResetMachine() {
  driver_double::Reset();
  InitCpu();
  std::memset(Ram, 0, sizeof Ram);
  std::memset(Memory, 0, sizeof Memory);
  SetRamBlock(Ram);
  PeekMode = 0;
  ResetHandlerTables();
  CpuCycleHook = nullptr;
  PalEmulation = 0;
  CpuTimestamp = 0;
  CpuTimestampBase = 0;
  // The audio unit is stepped after every fetch; keep its frame interrupt and DMC out of
  // the processor's way.
  FrameMode = 1;
  FramePeriod = kFramePeriodNtsc;
  FrameCountdown = 1 << 30;
  ApuDmc.bytesLeft = 0;
  ApuDmc.period = 428;
  ApuDmc.countdown = 1 << 30;
  ClearTrace();
}

void MapRecordingMemory() {
  // Call this after ResetMachine, which resets the handler tables; a test's own handler, such as
  // one at 0x4014, must be mapped afterwards or it is overwritten.
  MapReadRange(0x0000, 0xFFFF, RecordingRead);
  MapWriteRange(0x0000, 0xFFFF, RecordingWrite);
}

void Poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) {
    if (address < 0x2000)
      Ram[address & 0x7FF] = b;
    else
      Memory[address] = b;
    // The cast wraps 0xFFFF to 0x0000, where further bytes land in RAM.
    address = uint16_t(address + 1);
  }
}

// Low byte first: target 0x9000 at 0xFFFE stores 0x00 there and 0x90 at 0xFFFF.
void SetVector(uint16_t vector, uint16_t target) { Poke(vector, {uint8_t(target), uint8_t(target >> 8)}); }

void StartAt(uint16_t pc, uint8_t p, uint8_t s) {
  Cpu.PC = pc;
  Cpu.P = Cpu.prevP = p;
  Cpu.S = s;
  Cpu.interruptRequests = 0;
  Cpu.cycleBudget = 0;
}

void Step() {
  // A leftover debt would swallow the dot: after a NOP the NTSC budget is 16 - 96 = -80, and one
  // more dot gives only -64, so nothing would run.
  Cpu.cycleBudget = 0;
  CpuInterpreter(1);
}

void ClearTrace() { Trace.clear(); }

}  // namespace cpu_test
