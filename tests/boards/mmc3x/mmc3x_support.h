// Helpers of the MMC3-derived board tests: synthetic images whose every 8 KB PRG bank holds
// its number and every 1 KB CHR bank its 16-bit number (bytes 0 and 1), boards started
// through the iNES loader or as the UNIF loader starts them, and views of what is mapped.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"

namespace mmc3x_test {

// Loads an iNES image of the mapper (sizes in KB) through LoadGame.
void LoadInes(int mapper, uint32_t prgKb, uint32_t chrKb, uint8_t flags6 = 0);
// Starts a board the way the UNIF loader does: PRG (and CHR, when chrKb is not 0) as chips
// 0; without CHR, the loader's 8 KB CHR RAM saved as "CHRR". Then init and power.
void StartUnif(BoardInit init, uint32_t prgKb, uint32_t chrKb);
// The CartridgeInfo of the board StartUnif started.
CartridgeInfo* UnifCartridge();
// Closes whichever of the two is running.
void Stop();

// CHR bytes: bank number b has b & 0xFF in byte 0 and b >> 8 in byte 1.
std::vector<uint8_t> NumberedChr(uint32_t size);

inline void Write(uint16_t address, uint8_t value) { WriteHandlers[address](address, value); }
uint8_t Peek(uint16_t address);

// 8 KB PRG bank numbers at $8000, $A000, $C000, $E000.
std::vector<int> PrgBanks();
// 1 KB CHR page contents: the ROM bank's number; 0x1000 + k for 1 KB bank k of the board's
// extra CHR RAM; 0x2000 + k for bank k of the loader's CHR RAM.
std::vector<int> ChrBanks();
// "H", "V", "0" or "1" (single screen), "?" otherwise.
std::string Mirroring();

// Every save-state tag of the extra records, sub-tables included, cut to four bytes.
std::vector<std::string> ExtraTags();

}  // namespace mmc3x_test
