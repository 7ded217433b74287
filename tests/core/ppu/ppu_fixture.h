// Test bench for the picture unit: a frame buffer, work RAM, 8 KB of CHR and four distinct
// nametable pages, and a recording stand-in for the processor that runs one-cycle
// "instructions" and fires scripted register accesses at chosen CPU cycles.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/ppu/video.h"
#include "cpu/cpu.h"

namespace ppu_test {

struct Slice {
  uint32_t startDot;  // dots of the frame before this slice
  int32_t dots;
  uint8_t status;     // PpuStatus when the slice began
  int32_t requests;   // Cpu.interruptRequests when the slice began
};

// Everything the fake processor saw since the last ResetRecording.
extern std::vector<Slice> Slices;
extern uint32_t DotsRun;  // total dots handed to the processor
// Actions fired when CpuTimestamp reaches the key (after that cycle's "opcode fetch").
extern std::multimap<uint32_t, std::function<void()>> Script;

void FakeCpu(int32_t dots);
void ResetRecording();

inline void Write(uint32_t address, uint8_t value) { WriteHandlers[address](address, value); }
inline uint8_t Read(uint32_t address) { return ReadHandlers[address](address); }

class PpuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs one frame from line 240 with the frame's timestamp starting at 0; returns the dots.
  uint32_t RunFrame(int skip = 0);
  // Writes len bytes through $2006/$2007 from PPU address a.
  void PokeVram(uint32_t a, const uint8_t* data, size_t len);
  uint8_t* Row(int y) { return XBuf + y * 256; }

  alignas(4) static uint8_t frame_[kFrameBufferSize];
  static uint8_t ram_[kRamSize];
  static uint8_t chr_[0x2000];
  static uint8_t nametables_[4][0x400];
};

}  // namespace ppu_test
