// Helpers of the MMC3-derived board tests: the board tests' loaders and views (synthetic
// images whose every 8 KB PRG bank holds its number and every 1 KB CHR bank its 16-bit
// number), with the processor's clock past the power-up instant, and a CHR view that also
// names the pages of the boards' extra CHR RAM.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"
#include "support/board_test.h"

namespace mmc3x_test {

// Loads an iNES image of the mapper (sizes in KB) through LoadGame.
void LoadInes(int mapper, uint32_t prgKb, uint32_t chrKb, uint8_t flags6 = 0);
// Starts a board the way the UNIF loader does: PRG (and CHR, when chrKb is not 0) as chips
// 0; without CHR, the loader's 8 KB CHR RAM saved as "CHRR". Then init and power.
void StartUnif(BoardInit init, uint32_t prgKb, uint32_t chrKb);
// The CartridgeInfo of the board StartUnif started.
using board_test::UnifCartridge;
// Closes whichever of the two is running.
using board_test::Stop;

using board_test::Peek;
using board_test::Write;

// 8 KB PRG bank numbers at $8000, $A000, $C000, $E000.
using board_test::PrgBanks;
// 1 KB CHR page contents: the ROM bank's number; 0x1000 + k for 1 KB bank k of the board's
// extra CHR RAM; 0x2000 + k for bank k of the loader's CHR RAM.
std::vector<int> ChrBanks();
// "H", "V", "0" or "1" (single screen), "?" otherwise.
inline std::string Mirroring() { return std::string(1, board_test::Mirroring()); }

// Every save-state tag of the extra records, sub-tables included, cut to four bytes.
std::vector<std::string> ExtraTags();

}  // namespace mmc3x_test
