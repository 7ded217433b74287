// A small console for the debugger tests: work RAM, 32 KB of ROM at 0x8000 through the CPU
// page table with a recording "board register" write handler over it, 8 KB of WRAM at
// 0x6000, and the real PPU status register at 0x2002.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"

namespace debugger_test {

extern uint8_t Ram[kRamSize];
extern uint8_t Rom[0x8000];
extern uint8_t Wram[0x2000];

struct BoardWrite {
  uint16_t address;
  uint8_t value;
};
extern std::vector<BoardWrite> BoardWrites;  // writes that reached 0x8000-0xFFFF

// Puts bytes into RAM, WRAM or ROM without any handler seeing them; addresses wrap.
void Load(uint16_t address, std::initializer_list<uint8_t> bytes);
uint8_t Byte(uint16_t address);  // as Load addresses it, without handlers
void StartAt(uint16_t pc, uint8_t a = 0, uint8_t x = 0, uint8_t y = 0);
// One instruction through CpuInterpreter.
void Step();
// A path inside the test's temporary directory.
std::string TempPath(const char* name);

// Fresh machine before each test; every breakpoint and hook removed after it.
class DebuggerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace debugger_test
