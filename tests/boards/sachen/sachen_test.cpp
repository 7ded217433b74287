// Sachen boards on images whose every bank holds its own number: the banks and mirroring
// that register writes leave, the protection read-back ports, the UNIF names, the save-state
// records and their restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"
#include "support/board_test.h"

namespace {

using namespace board_test;

// Expands an 8 KB bank number into the eight 1 KB numbers that ChrBanks() reports: Chr8k(14) is
// 112 to 119. With the table's 128 KB of CHR, the highest bank is 15.
std::vector<int> Chr8k(int bank) {
  std::vector<int> v;
  for (int i = 0; i < 8; i++) v.push_back(bank * 8 + i);
  return v;
}
// The same for PRG in 8 KB steps: Prg32k(3) is {12, 13, 14, 15}, the last 32 KB of a 128 KB image.
std::vector<int> Prg32k(int bank) { return {bank * 4, bank * 4 + 1, bank * 4 + 2, bank * 4 + 3}; }

// One row: a board, the writes to make after loading it and the mapping they must leave. Three
// tests walk the same rows, so a new row is also checked for restore and for damaged records. On
// boards with a select port the order of writes matters: {0x4100, 5}, {0x4101, 3} first picks
// register 5, then gives it 3, which leads to PRG banks 12 to 15.
struct WriteCase {
  const char* what;
  int mapper;  // iNES number, or -1 for the UNIF board `unif`
  // Read only when mapper is negative; the iNES rows leave it null.
  BoardInit unif;
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  std::vector<int> prg, chr;  // 8 KB PRG and 1 KB CHR bank numbers
  char mirroring;             // of a horizontal header
};

// 128 KB PRG and 128 KB CHR throughout.
const WriteCase kCases[] = {
    {"150 power", 150, nullptr, {}, Prg32k(0), Chr8k(0), 'V'},
    {"150 registers 2, 6, 4, 7",
     150,
     nullptr,
     {{0x4100, 2}, {0x4101, 1}, {0x4100, 6}, {0x4101, 2}, {0x4100, 4}, {0x4101, 1}, {0x4100, 7}, {0x4101, 6}},
     Prg32k(1),
     Chr8k(14),
     '0'},
    {"150 register 5 sets all PRG bits", 150, nullptr, {{0x4100, 5}, {0x4101, 3}}, Prg32k(3), Chr8k(0), 'V'},
    {"150 $6000 is data, $4300 a select", 150, nullptr, {{0x4300, 6}, {0x6000, 1}}, Prg32k(0), Chr8k(1), 'V'},
    {"150 mirroring rule 1", 150, nullptr, {{0x4100, 7}, {0x4101, 2}}, Prg32k(0), Chr8k(0), 'H'},
    {"243 power", 243, nullptr, {}, Prg32k(0), Chr8k(3), 'V'},
    {"243 registers 5, 2, 6, 7",
     243,
     nullptr,
     {{0x4100, 5}, {0x4101, 1}, {0x4100, 2}, {0x4101, 1}, {0x4100, 6}, {0x4101, 3}, {0x4100, 7}, {0x4101, 1}},
     Prg32k(1),
     Chr8k(15),
     'H'},
    {"243 register 4 keeps bits 1-2",
     243,
     nullptr,
     {{0x4100, 6}, {0x4101, 3}, {0x4100, 4}, {0x4101, 2}},
     Prg32k(0),
     Chr8k(6),
     'V'},
    {"243 register 0 resets",
     243,
     nullptr,
     {{0x4100, 5}, {0x4101, 1}, {0x4100, 0}, {0x4101, 0x55}},
     Prg32k(0),
     Chr8k(3),
     'V'},
    {"141 power", 141, nullptr, {}, Prg32k(0), {0, 1, 2, 3, 0, 1, 2, 3}, 'V'},
    {"141 r0 = 1, r7 bit 0: 2 KB banks 2, 3, 2, 3",
     141,
     nullptr,
     {{0x4100, 0}, {0x4101, 1}, {0x4100, 7}, {0x4101, 1}, {0x4100, 5}, {0x4101, 3}},
     Prg32k(3),
     {4, 5, 6, 7, 4, 5, 6, 7},
     'V'},
    {"138 layout B with r4 outer bits",
     138,
     nullptr,
     {{0x4100, 0},
      {0x4101, 1},
      {0x4100, 1},
      {0x4101, 2},
      {0x4100, 2},
      {0x4101, 3},
      {0x4100, 3},
      {0x4101, 4},
      {0x4100, 4},
      {0x4101, 1},
      {0x4100, 7},
      {0x4101, 2}},
     Prg32k(0),
     {18, 19, 20, 21, 22, 23, 24, 25},
     'H'},
    {"139 layout C, mirroring rule 3",
     139,
     nullptr,
     {{0x4100, 0}, {0x4101, 1}, {0x4100, 7}, {0x4101, 6}},
     Prg32k(0),
     {8, 9, 2, 3, 4, 5, 6, 7},
     '0'},
    {"137 layout D: 1 KB banks and the last 4 KB",
     137,
     nullptr,
     {{0x4100, 0},
      {0x4101, 1},
      {0x4100, 1},
      {0x4101, 2},
      {0x4100, 2},
      {0x4101, 3},
      {0x4100, 3},
      {0x4101, 4},
      {0x4100, 4},
      {0x4101, 7},
      {0x4100, 6},
      {0x4101, 1}},
     Prg32k(0),
     {1, 18, 19, 28, 124, 125, 126, 127},
     'V'},
    {"146 rule X; $4200 and $40FF ignored",
     146,
     nullptr,
     {{0x4100, 0x0D}, {0x4200, 0}, {0x40FF, 0}},
     Prg32k(1),
     Chr8k(5),
     'H'},
    {"145 rule Y at $5F00", 145, nullptr, {{0x5F00, 0x80}}, Prg32k(0), Chr8k(1), 'H'},
    {"133 rule Z", 133, nullptr, {{0x4100, 0x07}}, Prg32k(1), Chr8k(3), 'H'},
    {"149 rule Y at $FFFF", 149, nullptr, {{0xFFFF, 0x80}}, Prg32k(0), Chr8k(1), 'H'},
    {"148 rule X at $C123; $4100 ignored",
     148,
     nullptr,
     {{0xC123, 0x0E}, {0x4100, 0x0F}},
     Prg32k(1),
     Chr8k(6),
     'H'},
    {"147 $4102 = 0x78; $4103 ignored",
     147,
     nullptr,
     {{0x4102, 0x78}, {0x4103, 0x04}},
     Prg32k(0),
     Chr8k(15),
     'H'},
    {"147 $F102 is decoded too", 147, nullptr, {{0xF102, 0x04}}, Prg32k(1), Chr8k(0), 'H'},
    {"143 fixed banks", 143, nullptr, {{0x8000, 0xFF}}, {0, 1, 2, 3}, Chr8k(0), 'H'},
    {"UNIF Sachen-8259D",
     -1,
     InitBoardSachen8259D,
     {{0x4100, 0}, {0x4101, 2}},
     Prg32k(0),
     {2, 0, 0, 0, 124, 125, 126, 127},
     'V'},
    {"UNIF SA-016-1M", -1, InitBoardSA0161M, {{0x4100, 0x0D}}, Prg32k(1), Chr8k(5), 'H'},
};

// UNIF rows hand their init function straight to StartUnif, so no board name is looked up here;
// UnifNamesReachTheBoards covers the names. The loops call this again for the next row without a
// Stop() in between, so each start has to replace the board before it.
void Start(const WriteCase& c) {
  if (c.mapper >= 0)
    LoadInes(c.mapper, 128, 128);
  else
    StartUnif(c.unif, 128, 128);
}

// Uses EXPECT rather than ASSERT, so one wrong row doesn't hide the results of those after it;
// c.what tells which row failed.
void ExpectBanks(const WriteCase& c) {
  EXPECT_EQ(PrgBanks(), c.prg) << c.what;
  EXPECT_EQ(ChrBanks(), c.chr) << c.what;
  EXPECT_EQ(Mirroring(), c.mirroring) << c.what;
}

TEST(Sachen, RegisterWriteTable) {
  for (const WriteCase& c : kCases) {
    Start(c);
    for (const auto& [address, value] : c.writes) Write(address, value);
    ExpectBanks(c);
  }
  Stop();
}

// Moves the banks behind the board's back, leaving its registers alone, and then expects the
// restore hook to rebuild the mapping from those registers. This works because no row ends in 32
// KB PRG bank 2 or 8 KB CHR bank 9: a hook that did nothing would leave PRG at 8 to 11 and CHR at
// 72 to 79 and fail. A new row should not end in either of these banks.
TEST(Sachen, RestoreRemapsTheSameBanks) {
  for (const WriteCase& c : kCases) {
    Start(c);
    for (const auto& [address, value] : c.writes) Write(address, value);
    SetPrgBank32k(0x8000, 2);
    SetChrBank8k(9);
    // Skipping the row also skips ExpectBanks, which could not pass: with no hook, nothing undoes
    // the two bank changes above.
    if (StateRestoreHook == nullptr) continue;  // SA-NROM has nothing to restore
    StateRestoreHook(0);
    ExpectBanks(c);
  }
  Stop();
}

// A damaged state may hold any byte in any record.
TEST(Sachen, RestoreOfDamagedRecordsStaysInBounds) {
  // No bank numbers are compared in this test, since registers full of 0xFF have no expected
  // mapping; an access out of bounds shows up only as a crash or in a memory checker. The records
  // are filled in place, then used in three ways: by the restore hook, by reads and by the row's
  // own writes.
  for (const WriteCase& c : kCases) {
    Start(c);
    // The table ends at the first null pointer, or at SFMDATA_SIZE entries when it is full.
    for (int i = 0; i < SFMDATA_SIZE && ExStateTable[i].pointer != nullptr; i++) {
      // Here the size field is a marker and not a byte count, so it must not reach memset as a
      // length.
      if (ExStateTable[i].size == StateSubTable) continue;
      // The size field also carries the StateMultiByte flag; masking it off leaves the number of
      // bytes to fill.
      std::memset(ExStateTable[i].pointer, 0xFF, ExStateTable[i].size & ~StateMultiByte);
    }
    if (StateRestoreHook != nullptr) StateRestoreHook(0);
    // The counter is 32 bits wide because a uint16_t could never exceed 0xFFFF and the loop would
    // not end. The last address read is $FFC0.
    for (uint32_t a = 0x4100; a <= 0xFFFF; a += 0x40) (void)Read(uint16_t(a));
    for (const auto& [address, value] : c.writes) Write(address, value);
  }
  Stop();
}

// Each listed tag must occur exactly once. A board may register further tags, but no two tags of
// one board may be equal.
TEST(Sachen, SaveStateTags) {
  struct TagCase {
    int mapper;
    std::vector<std::string> tags;
  };
  const TagCase kTags[] = {
      {150, {"LATC", "CMD"}},
      {243, {"LATC", "CMD"}},
      {141, {"LATC", "CMD"}},
      {138, {"LATC", "CMD"}},
      {139, {"LATC", "CMD"}},
      {137, {"LATC", "CMD"}},
      {146, {"LATC"}},
      {145, {"LATC"}},
      {133, {"LATC"}},
      {149, {"LATC"}},
      {148, {"LATC"}},
      {147, {"LATC"}},
      {143, {}},
  };
  for (const TagCase& t : kTags) {
    LoadInes(t.mapper, 128, 128);
    std::vector<std::string> tags = ExtraTags();
    for (const std::string& want : t.tags) {
      EXPECT_EQ(std::count(tags.begin(), tags.end(), want), 1) << t.mapper << " " << want;
    }
    for (size_t i = 0; i < tags.size(); i++) {
      for (size_t j = i + 1; j < tags.size(); j++) EXPECT_NE(tags[i], tags[j]) << t.mapper;
    }
    // The counterpart of the null check in RestoreRemapsTheSameBanks: this board must install no
    // hook at all.
    if (t.mapper == 143) {
      EXPECT_EQ(StateRestoreHook, nullptr);
    }
  }
  Stop();
}

TEST(Sachen, ProtectionPortsReadBackAndHonourPeek) {
  LoadInes(150, 128, 128);
  Write(0x4100, 7);
  Write(0x4101, 6);
  // The port gives back the selected register number inverted in six bits, not the data: 7 becomes
  // 0x38, while the 6 written to $4101 would have given 0x39.
  EXPECT_EQ(Read(0x4100) & 0x3F, 0x38);
  EXPECT_EQ(Peek(0x4100) & 0x3F, 0x38);
  Cpu.dataBus = 0xC5;
  EXPECT_EQ(Read(0x4200), 0xC5);  // bit 8 clear: open bus
  // Only the low six bits come from the board and the top two stay those of the data bus: 0xC5
  // leaves 0xC0, and 0xC0 | 0x38 is 0xF8.
  EXPECT_EQ(Read(0x4100), 0xF8);
  EXPECT_EQ(Mirroring(), '0');

  // On this board the value follows the address, with no register written first: the low six
  // address bits come back inverted, so $4100 gives 0x3F and $413F gives 0. The bus is cleared
  // beforehand to start from a known value.
  LoadInes(143, 32, 8);
  Cpu.dataBus = 0;
  EXPECT_EQ(Read(0x4100) & 0x3F, 0x3F);
  EXPECT_EQ(Read(0x413F) & 0x3F, 0x00);
  EXPECT_EQ(Peek(0x4100) & 0x3F, 0x3F);
  Stop();
}

// Register 0 gets 3 and register 7 selects it for every quarter, writes that would move the CHR
// pages of a ROM image, as the 141 rows show. With CHR RAM the eight pages must stay in order,
// while register 5 still picks 32 KB PRG bank 2 and register 7 still sets the mirroring.
TEST(Sachen, Board8259WithChrRamSwitchesOnlyPrgAndMirroring) {
  LoadInes(141, 128, 0);
  ASSERT_NE(ChrRamBuffer, nullptr);
  Write(0x4100, 0);
  Write(0x4101, 3);
  Write(0x4100, 5);
  Write(0x4101, 2);
  Write(0x4100, 7);
  Write(0x4101, 3);  // r7 bit 0: vertical, and r0 for every quarter
  // ChrPages entries are offset so that they can be indexed by the full PPU address; adding page *
  // 1024 gives the real start of the page.
  for (int page = 0; page < 8; page++)
    EXPECT_EQ(ChrPages[page] + page * 1024, ChrRamBuffer + page * 1024) << page;
  EXPECT_EQ(PrgBanks(), Prg32k(2));
  EXPECT_EQ(Mirroring(), 'V');
  Stop();
}

TEST(Sachen, UnifNamesReachTheBoards) {
  const std::pair<const char*, BoardInit> kNames[] = {
      {"Sachen-74LS374N", InitBoardSachen74LS374N},
      {"Sachen-74LS374NA", InitBoardSachen74LS374NA},
      {"Sachen-8259A", InitBoardSachen8259A},
      {"Sachen-8259B", InitBoardSachen8259B},
      {"Sachen-8259C", InitBoardSachen8259C},
      {"Sachen-8259D", InitBoardSachen8259D},
      {"SA-016-1M", InitBoardSA0161M},
      {"SA-72007", InitBoardSA72007},
      {"SA-72008", InitBoardSA72008},
      {"SA-0036", InitBoardSA0036},
      {"SA-0037", InitBoardSA0037},
      {"TC-U01-1.5M", InitBoardTCU0115M},
      {"SA-NROM", InitBoardSANROM},
  };
  for (const auto& [name, init] : kNames) {
    // Stays null when the name is not in the table, so a missing entry fails the comparison below
    // just as a wrong one does.
    BoardInit found = nullptr;
    for (const UnifBoardEntry* e = UnifBoardTable; e->name != nullptr; e++) {
      if (std::strcmp(e->name, name) == 0) {
        found = e->init;
        break;
      }
    }
    EXPECT_EQ(found, init) << name;
  }
}

// Power-up re-maps handlers and resets the registers every time, leaking nothing.
TEST(Sachen, RepeatedPowerCyclesStartClean) {
  LoadInes(150, 128, 128);
  for (int i = 0; i < 3; i++) {
    Write(0x4100, 5);
    Write(0x4101, 3);
    // Register 5 has just been set to 3, which maps banks 12 to 15, so finding 0 to 3 afterwards
    // shows that power-up itself cleared the register and mapped again. The image is not reloaded
    // between rounds.
    PowerUpConsole();
    EXPECT_EQ(PrgBanks(), Prg32k(0)) << i;
  }
  Stop();
}

}  // namespace
