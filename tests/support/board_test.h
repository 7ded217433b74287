// Helpers of the board tests: synthetic images whose every 8 KB PRG bank holds its
// number and every 1 KB CHR bank its 16-bit number (bytes 0 and 1), boards started through
// the iNES loader or as the UNIF loader starts them, and views of what is mapped.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_var.h"
#include "support/seeded_random.h"

namespace board_test {

// One row of the three board tables: an iNES number of the new-style table, an old-style
// number that no new-style row hides, or a UNIF board.
enum class Table { Ines, OldStyle, Unif };
struct BoardRow {
  Table table;
  int number;        // iNES mapper number
  const char* name;  // UNIF board name
  BoardInit init;    // UNIF initialiser
  std::string label;
};
// gtest prints a row by its label.
void PrintTo(const BoardRow& row, std::ostream* os);
// Every row, in table order, labelled "iNES_4", "OldStyle_99", "UNIF_NROM_256" (names made
// fit for test names). A board added to a table joins every test built on this list.
std::vector<BoardRow> EveryBoardRow();

// The seeded generator the board tests make their writes with.
using Random = SeededRandom;
// A register address anywhere in $4020-$FFFF, or with the middle bits cleared so that the
// low registers of each page ($5100-$513F, $8000-$803F, $B000-$B00F, ...) are met often.
uint16_t RegisterAddress(Random& r);

// Loads an iNES image of the mapper (sizes in KB; chrKb 0 = CHR RAM) through LoadGame.
void LoadInes(int mapper, uint32_t prgKb, uint32_t chrKb, uint8_t flags6 = 0);
// Starts a UNIF board the way the UNIF loader does: PRG chip 0 numbered from 0, PRG chip 1
// (when prg1Kb is not 0) numbered from 0x80, CHR chip 0 (or the loader's 8 KB CHR RAM).
void StartUnif(BoardInit init, uint32_t prgKb, uint32_t chrKb, uint32_t prg1Kb = 0);
CartridgeInfo* UnifCartridge();
// Closes whichever of the two runs.
void Stop();

inline void Write(uint16_t address, uint8_t value) { WriteHandlers[address](address, value); }
uint8_t Peek(uint16_t address);
// A read as the processor makes it (side effects included).
inline uint8_t Read(uint16_t address) { return ReadHandlers[address](address); }

// 8 KB PRG bank numbers at $8000, $A000, $C000, $E000.
std::vector<int> PrgBanks();
// 1 KB CHR page contents: the ROM bank's 16-bit number (0xFFFF for a page of 0xFF bytes).
std::vector<int> ChrBanks();
// 'H', 'V', '0' or '1' (one screen), '?' otherwise.
char Mirroring();
bool IrqLine();

// Every save-state tag of the extra records, cut to four bytes.
std::vector<std::string> ExtraTags();

// Fills every record of a state table, sub-tables included, with the byte value (a state as
// hostile as a crafted file can make it).
void FillStateTable(const StateVar* table, uint8_t value);
// Saves a state, powers the console up again and loads the state back; false when the save
// or the load fails.
bool SaveAndLoadAfterPowerUp();

// Runs a fixture that switches banks part-way through line 100 of every frame, turning the
// background from colour 1 (0x96) to colour 2 (0xAA): the picture must be colour 1 down to the
// write and colour 2 from it on, the switch well inside that line (what the beam had drawn
// before the write keeps the old banks).
void ExpectSwitchPartWayThroughLine100(const std::string& fixture);

}  // namespace board_test
