// Helpers of the latch and multicart board tests: synthetic images whose every 8 KB PRG bank
// holds its number and every 1 KB CHR bank its 16-bit number (bytes 0 and 1), boards started
// through the iNES loader or as the UNIF loader starts them, and views of what is mapped.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"
#include "support/board_test.h"

namespace latchmulti_test {

// Loads an iNES image of the mapper (sizes in KB; chrKb 0 = CHR RAM) through LoadGame.
void LoadInes(int mapper, uint32_t prgKb, uint32_t chrKb, uint8_t flags6 = 0);
// Starts a UNIF board the way the UNIF loader does; PRG chip c (c = 0-3, size prgKb[c])
// holds bank numbers with c in bits 6-7, so a read tells chip and bank apart; a fifth chip
// (at most 128 KB) holds 0xF0 OR its bank.
void StartUnif(BoardInit init, std::vector<uint32_t> prgKb, uint32_t chrKb);
CartridgeInfo* UnifCartridge();
// The UNIF image's PRG chip, to plant marker bytes.
uint8_t* UnifPrgData(int chip);
// Power cycle and soft reset as the machine runs them, for either kind of board.
void PowerCycle();
void SoftReset();
void Stop();

inline void Write(uint16_t address, uint8_t value) { WriteHandlers[address](address, value); }
inline uint8_t Read(uint16_t address) { return ReadHandlers[address](address); }

// The views of what is mapped are the test kit's.
using board_test::ChrBanks;
using board_test::ExtraTags;
using board_test::Mirroring;
using board_test::Peek;
using board_test::PrgBanks;

}  // namespace latchmulti_test
