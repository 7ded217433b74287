// Helpers of the MMC5 tests: the iNES 5 image through the loader (every 8 KB PRG bank and
// 1 KB CHR bank holding its own number), a UNIF board started as the UNIF loader starts it,
// and register access as the processor makes it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "boards/mmc/mmc_support.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"
#include "support/rom_harness.h"

namespace mmc5_test {

inline void Write(uint16_t address, uint8_t value) { WriteHandlers[address](address, value); }
inline uint8_t Read(uint16_t address) { return ReadHandlers[address](address); }
inline uint8_t Peek(uint16_t address) { return rom_harness::Peek(address); }

// iNES 5 with prgUnits x 16 KB and chrUnits x 8 KB, numbered; forcedCrc 0 leaves the CRC.
inline void LoadMapper5(uint8_t prgUnits = 8, uint8_t chrUnits = 16, uint8_t flags6 = 0,
                        uint32_t forcedCrc = 0) {
  mmc_test::LoadNumbered(5, prgUnits, chrUnits, flags6, forcedCrc, "mmc5.nes");
}

// A UNIF E*ROM board: numbered PRG and CHR as chips 0, the init, its power.
struct UnifBoard {
  std::vector<uint8_t> prg, chr;
  CartridgeInfo info{};
  void Start(BoardInit init, uint32_t prgSize = 128 * 1024, uint32_t chrSize = 128 * 1024, int battery = 0);
  void Stop();
};

}  // namespace mmc5_test
