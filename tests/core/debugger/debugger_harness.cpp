// The debugger tests' console.
#include "debugger_harness.h"

#include <cstring>

#include "core/apu/apu.h"
#include "core/cartridge/cartridge.h"
#include "core/debugger/debugger.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "support/driver_double.h"

namespace debugger_test {

uint8_t Ram[kRamSize];
uint8_t Rom[0x8000];
uint8_t Wram[0x2000];
std::vector<BoardWrite> BoardWrites;

// The mask turns 0x6000-0x7FFF into offsets 0-0x1FFF, so 0x6000 reads Wram[0].
static uint8_t ReadWram(uint32_t address) { return Wram[address & 0x1FFF]; }
static void WriteWram(uint32_t address, uint8_t value) { Wram[address & 0x1FFF] = value; }
static void WriteBoardRegister(uint32_t address, uint8_t value) {
  // Only the log changes: a store to 0x9000 leaves Rom as Load filled it.
  BoardWrites.push_back({uint16_t(address), value});
}

// The ROM test must come before the WRAM test, since addresses from 0x8000 up also pass the
// latter. RAM repeats every 0x800 bytes (0x0B00 gives Ram[0x300]); 0x2000-0x5FFF has no storage
// and gives null.
static uint8_t* Locate(uint16_t address) {
  if (address < 0x2000) return &Ram[address & 0x7FF];
  if (address >= 0x8000) return &Rom[address - 0x8000];
  if (address >= 0x6000) return &Wram[address - 0x6000];
  return nullptr;
}

void Load(uint16_t address, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) {
    uint8_t* p = Locate(address);
    // A byte with no storage behind it is dropped, but still uses up its address.
    if (p) *p = b;
    address = uint16_t(address + 1);
  }
}

uint8_t Byte(uint16_t address) {
  uint8_t* p = Locate(address);
  return p ? *p : 0;
}

void StartAt(uint16_t pc, uint8_t a, uint8_t x, uint8_t y) {
  Cpu.PC = pc;
  Cpu.A = a;
  Cpu.X = x;
  Cpu.Y = y;
  Cpu.P = Cpu.prevP = 0x24;
  Cpu.S = 0xFD;
  Cpu.interruptRequests = 0;
  Cpu.cycleBudget = 0;
}

void Step() {
  // Clears what the last instruction left in the budget, so each step starts from the same
  // balance.
  Cpu.cycleBudget = 0;
  CpuInterpreter(1);
}

std::string TempPath(const char* name) { return driver_double::BaseDir() + "/" + name; }

void DebuggerTest::SetUp() {
  driver_double::Reset();
  InitCpu();
  std::memset(Ram, 0, sizeof Ram);
  std::memset(Rom, 0, sizeof Rom);
  std::memset(Wram, 0, sizeof Wram);
  BoardWrites.clear();
  SetRamBlock(Ram);
  PeekMode = 0;
  ResetHandlerTables();
  CpuCycleHook = nullptr;
  PalEmulation = 0;
  CpuTimestamp = 0;
  // The audio unit is stepped after every fetch; keep its interrupts out of the way.
  FrameMode = 1;
  FramePeriod = kFramePeriodNtsc;
  // About a billion, far beyond the few instructions a test steps.
  FrameCountdown = 1 << 30;
  ApuDmc.bytesLeft = 0;
  ApuDmc.period = 428;
  ApuDmc.countdown = 1 << 30;

  UnmapAllPages();
  RegisterPrgChip(0, Rom, sizeof Rom, 0);
  SetPrgBank32k(0x8000, 0);
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapWriteRange(0x8000, 0xFFFF, WriteBoardRegister);
  MapReadRange(0x6000, 0x7FFF, ReadWram);
  MapWriteRange(0x6000, 0x7FFF, WriteWram);
  MapReadRange(0x2002, 0x2002, ReadPpuStatus);
  // Set together with the write toggle so that a test can see a real read of 0x2002 clear both.
  PpuStatus = 0x80;  // vertical blank
  WriteToggle = 1;
}

void DebuggerTest::TearDown() {
  // Later entries move down to index 0; the loop ends when the delete returns 0 on an empty list.
  while (DeleteBreakpoint(0)) {
  }
  // With the breakpoints already gone, this brings back the plain interpreter.
  SetInstructionHook(nullptr);
  PeekMode = 0;
}

}  // namespace debugger_test
