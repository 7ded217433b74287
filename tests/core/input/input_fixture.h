// Clean input ports for each test: no game, nothing attached, counters and pads cleared.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/input/input.h"
#include "core/machine/cpu_memory.h"
#include "core/ppu/ppu.h"
#include "cpu/cpu.h"

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  static void Clear() {
    SetPortDevice(0, PORT_NONE, nullptr, 0);
    SetPortDevice(1, PORT_NONE, nullptr, 0);
    SetExpansionDevice(EXP_NONE, nullptr, 0);
    DisableFourScore(0);
    SetBotInputEnabled(0);
    BotInputIndex = 0;
    for (uint8_t& b : JoypadBytes) b = 0;
    PadReadCounters[0] = PadReadCounters[1] = 0;
    LastStrobe = 0;
    PeekMode = 0;
    Cpu.dataBus = 0;
    LineOutput = nullptr;  // CatchUpPpu then has no open line to draw
    CpuTimestamp = 0;
    CpuTimestampBase = 0;
  }

  // A strobe pulse: 1 then 0 on 0x4016.
  static void Strobe() {
    WriteJoyStrobe(0x4016, 1);
    WriteJoyStrobe(0x4016, 0);
  }

  // n reads of a port, each masked to the given bits.
  static std::vector<int> Reads(int port, int n, uint8_t mask) {
    std::vector<int> out;
    for (int i = 0; i < n; i++) out.push_back(ReadJoyPort(0x4016 + port) & mask);
    return out;
  }
};
