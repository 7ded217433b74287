// Helpers of the VRC and FME-07 tests: synthetic iNES images whose every 8 KB PRG bank and
// 1 KB CHR bank holds its own number, register writes at a chosen CPU time, and what the
// picture unit would see (banks, mirroring) and the processor's board IRQ line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/ppu/ppu.h"
#include "cpu/cpu.h"
#include "support/rom_harness.h"

namespace vrc_test {

// Loads the mapper with prgUnits x 16 KB and chrUnits x 8 KB (0: CHR RAM), numbered;
// flags6 bit 0 = vertical header mirroring.
inline void LoadNumbered(int mapper, uint8_t prgUnits = 8, uint8_t chrUnits = 16, uint8_t flags6 = 0) {
  std::string path = rom_harness::WriteTempFile(
      "vrc.nes", {rom_harness::MakeInesHeader(prgUnits, chrUnits, uint8_t(((mapper & 15) << 4) | flags6),
                                              uint8_t(mapper & 0xF0)),
                  rom_harness::NumberedBanks(prgUnits * 16384u, 8192),
                  rom_harness::NumberedBanks(chrUnits * 8192u, 1024)});
  ASSERT_NE(rom_harness::Load(path), nullptr) << rom_harness::JoinedLog();
  ASSERT_EQ(rom_harness::JoinedLog().find("not supported"), std::string::npos) << mapper;
  CpuTimestampBase = 0;
  CpuTimestamp = 100;  // past the power-up instant, as any program's first write is
}

inline void Write(uint16_t address, uint8_t value) { WriteHandlers[address](address, value); }
inline void WriteAt(uint16_t address, uint8_t value, uint32_t time) {
  CpuTimestamp = time;
  Write(address, value);
}

inline std::vector<int> PrgBanks() {
  std::vector<int> banks;
  for (uint16_t a = 0x8000; a >= 0x8000; a = uint16_t(a + 0x2000)) banks.push_back(rom_harness::Peek(a));
  return banks;
}
inline std::vector<int> ChrBanks() {
  std::vector<int> banks;
  for (int i = 0; i < 8; i++) banks.push_back(ChrPages[i][i * 1024]);
  return banks;
}

// 'H' horizontal, 'V' vertical, '0' / '1' one screen, '?' anything else.
inline char Mirroring() {
  const uint8_t* b0 = NametableRam;
  const uint8_t* b1 = NametableRam + 1024;
  const uint8_t* const* p = NametablePages;
  if (p[0] == b0 && p[1] == b0 && p[2] == b1 && p[3] == b1) return 'H';
  if (p[0] == b0 && p[1] == b1 && p[2] == b0 && p[3] == b1) return 'V';
  if (p[0] == b0 && p[1] == b0 && p[2] == b0 && p[3] == b0) return '0';
  if (p[0] == b1 && p[1] == b1 && p[2] == b1 && p[3] == b1) return '1';
  return '?';
}

inline bool IrqLine() { return (Cpu.interruptRequests & IrqBoard) != 0; }

}  // namespace vrc_test
