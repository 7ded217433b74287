// Register writes of the old-style IRQ boards on images whose every bank holds its own
// number, loaded through the iNES loader: the PRG and CHR banks and the mirroring they leave
// (X / '*': not looked at). The header's mirroring is horizontal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "support/board_test.h"

namespace {

using board_test::ChrBanks;
using board_test::LoadInes;
using board_test::Mirroring;
using board_test::Peek;
using board_test::PrgBanks;
using board_test::Write;

// No bank number is negative, so -1 cannot be mistaken for a bank a row really expects.
constexpr int X = -1;
// Eight entries, one per 1 KB CHR page. It stands in the rows with chrKb 0, which have no numbered
// CHR ROM banks to compare.
const std::vector<int> kAny = {X, X, X, X, X, X, X, X};

// The eight consecutive 1 KB page numbers that one 8 KB CHR bank covers: bank 5 gives 40 to 47.
std::vector<int> Chr8k(int bank) {
  std::vector<int> pages;
  for (int i = 0; i < 8; i++) pages.push_back(bank * 8 + i);
  return pages;
}

// One row is one freshly loaded game: the writes are applied in order, then the resulting map is
// compared. A row with no writes checks the state right after loading.
struct MapCase {
  const char* what;
  int mapper;
  // Image sizes in KB. They decide what "last bank" means in a row: 256 KB of PRG is 32 banks of 8
  // KB, 128 KB is 16.
  uint32_t prgKb, chrKb;
  // Address and value pairs. Order matters where one write selects what the next one sets, as with
  // $8000 and $8001 on 64 and 158.
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  std::vector<int> prg;  // 8 KB banks at $8000-$E000
  std::vector<int> chr;  // 1 KB pages
  char mirroring;
  // Rows that leave this out keep X, and $6000 is then not read at all.
  int bank6000 = X;  // 8 KB bank read at $6000
};

// Registers often count in other units than the 8 KB and 1 KB numbers expected here. On 6, 0x0D >>
// 2 is 16 KB bank 3, so 8 KB banks 6 and 7. On 18, two nibbles join: $A000 = 4 and $A001 = 1 give
// 0x14, page 20. On 153, bit 0 of R0 adds 16 banks of 16 KB: 16 + 3 = 19, so 38 and 39, and the
// fixed bank moves along to 62 and 63. On 83, the outer bank lifts CHR page 5 to 256 + 5 = 261.
const MapCase kCases[] = {
    {"6 power: last 16 KB is bank 7", 6, 256, 0, {}, {0, 1, 14, 15}, kAny, 'H'},
    {"6 PRG from bits 2-7, one screen 1",
     6,
     256,
     0,
     {{0x8000, 0x0D}, {0x42FE, 0x10}},
     {6, 7, 14, 15},
     kAny,
     '1'},
    {"6 CHR mode: 8 KB ROM banks", 6, 256, 64, {{0x42FE, 0x80}, {0x8000, 5}}, {0, 1, 14, 15}, Chr8k(5), '0'},
    {"6 $42FF bit 4: horizontal", 6, 256, 0, {{0x42FF, 0x10}}, {0, 1, 14, 15}, kAny, 'H'},
    {"16 CHR, PRG and one screen",
     16,
     256,
     256,
     {{0x6003, 9}, {0x8008, 2}, {0x6009, 2}},
     {4, 5, 30, 31},
     {0, 1, 2, 9, 4, 5, 6, 7},
     '0'},
    {"16 mirroring 0: vertical", 16, 256, 256, {{0x8009, 0}}, {0, 1, 30, 31}, Chr8k(0), 'V'},
    {"16 $x0D-$x0F do nothing",
     16,
     256,
     256,
     {{0x800D, 3}, {0x800E, 3}, {0x800F, 3}},
     {0, 1, 30, 31},
     Chr8k(0),
     'H'},
    {"153 bit 0 of R0 picks the 256 KB half",
     153,
     512,
     0,
     {{0x8000, 1}, {0x8008, 3}},
     {38, 39, 62, 63},
     kAny,
     'H'},
    {"153 first half", 153, 512, 0, {{0x8001, 0}, {0x8008, 0x13}}, {6, 7, 30, 31}, kAny, 'H'},
    {"153 only bit 0 of R0 picks the half",
     153,
     1024,
     0,
     {{0x8000, 0x02}, {0x8001, 0x01}, {0x8008, 3}},
     {6, 7, 30, 31},
     kAny,
     'H'},
    {"153 mirroring as 16", 153, 512, 0, {{0x8009, 3}}, {0, 1, 62, 63}, kAny, '1'},
    {"157 as 16", 157, 256, 256, {{0x8001, 7}, {0x8008, 1}}, {2, 3, 30, 31}, {0, 7, 2, 3, 4, 5, 6, 7}, 'H'},
    {"17 PRG and CHR registers",
     17,
     128,
     64,
     {{0x4504, 3}, {0x4507, 5}, {0x4512, 7}, {0x42FE, 0x10}},
     {3, 1, 14, 5},
     {0, 1, 7, 3, 4, 5, 6, 7},
     '1'},
    {"17 $4517: the last CHR page",
     17,
     128,
     64,
     {{0x4517, 9}},
     {0, 1, 14, 15},
     {0, 1, 2, 3, 4, 5, 6, 9},
     'H'},
    {"18 nibble registers",
     18,
     128,
     256,
     {{0x8000, 5}, {0x8001, 0}, {0x9000, 3}, {0xA000, 4}, {0xA001, 1}, {0xD002, 7}, {0xF002, 1}},
     {5, 1, 3, 15},
     {20, 1, 2, 3, 4, 5, 6, 7},
     'V'},
    {"18 $8002/$8003: the $A000 bank",
     18,
     128,
     256,
     {{0x8002, 9}, {0x8003, 0}, {0xF002, 2}},
     {0, 9, 14, 15},
     Chr8k(0),
     '0'},
    {"40 power and $E000", 40, 128, 64, {{0xE000, 5}}, {12, 13, 5, 15}, Chr8k(0), 'H', 14},
    {"42 power", 42, 128, 64, {}, {12, 13, 14, 15}, Chr8k(0), 'H', 0},
    {"42 $6000 bank, CHR, mirroring",
     42,
     128,
     64,
     {{0xE000, 3}, {0x8000, 2}, {0xE001, 0}},
     {12, 13, 14, 15},
     Chr8k(2),
     'V',
     3},
    {"43 power", 43, 128, 64, {}, {1, 0, 4, 9}, Chr8k(0), 'H', 2},
    {"43 $4022 through the bank table", 43, 128, 64, {{0x4022, 5}}, {1, 0, 4, 9}, Chr8k(0), 'H', 7},
    {"43 $4122 matches too", 43, 128, 64, {{0x4122, 6}}, {1, 0, 4, 9}, Chr8k(0), 'H', 5},
    {"50 power", 50, 128, 64, {}, {8, 9, 0, 11}, Chr8k(0), 'H', 15},
    {"50 scrambled $C000 bank", 50, 128, 64, {{0x4020, 0x09}}, {8, 9, 12, 11}, Chr8k(0), 'H', 15},
    {"50 $4020 bits 1-2 give bits 0-1", 50, 128, 64, {{0x4020, 0x06}}, {8, 9, 3, 11}, Chr8k(0), 'H', 15},
    {"65 PRG, CHR, mirroring",
     65,
     128,
     64,
     {{0x8000, 3}, {0xA000, 4}, {0xC000, 5}, {0xB005, 9}, {0x9001, 0x80}},
     {3, 4, 5, 15},
     {0, 1, 2, 3, 4, 9, 6, 7},
     'H'},
    {"65 $9001 bit 7 clear: vertical", 65, 128, 64, {{0x9001, 0x00}}, {0, 1, 14, 15}, Chr8k(0), 'V'},
    {"67 2 KB CHR, PRG, one screen",
     67,
     128,
     64,
     {{0x8800, 3}, {0xB800, 1}, {0xF800, 2}, {0xE800, 3}},
     {4, 5, 14, 15},
     {6, 7, 2, 3, 4, 5, 2, 3},
     '1'},
    {"73 PRG", 73, 128, 0, {{0xF000, 3}}, {6, 7, 14, 15}, kAny, 'H'},
    {"83 outer bank",
     83,
     512,
     512,
     {{0x8000, 0x12}, {0x8312, 5}, {0x8100, 1}},
     {36, 37, 62, 63},
     {256, 256, 261, 256, 256, 256, 256, 256},
     'H'},
    {"83 $B0FF is the outer register too",
     83,
     512,
     512,
     {{0xB0FF, 0x13}},
     {38, 39, 62, 63},
     std::vector<int>(8, 256),
     'H'},
    {"83 $B1FF is the outer register too",
     83,
     512,
     512,
     {{0xB1FF, 0x13}},
     {38, 39, 62, 63},
     std::vector<int>(8, 256),
     'H'},
    {"83 power and 8 KB banks", 83, 512, 512, {{0x8300, 3}, {0x8302, 7}}, {3, 1, 7, 31}, Chr8k(0), 'H'},
    {"91 CHR and PRG",
     91,
     128,
     64,
     {{0x6001, 3}, {0x7000, 4}, {0x7001, 5}},
     {4, 5, 14, 15},
     {0, 1, 6, 7, 4, 5, 6, 7},
     'H'},
    {"64 power", 64, 128, 256, {}, {15, 15, 15, 15}, {0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 'V'},
    {"64 2 KB pairs and PRG",
     64,
     128,
     256,
     {{0x8000, 0},
      {0x8001, 5},
      {0x8000, 6},
      {0x8001, 2},
      {0x8000, 0x0F},
      {0x8001, 5},
      {0x8000, 3},
      {0x8001, 9},
      {0xA000, 1}},
     {2, 15, 5, 15},
     {4, 5, 0xFE, 0xFF, 0xFF, 9, 0xFF, 0xFF},
     'H'},
    {"64 1 KB mode uses R8 and R9",
     64,
     128,
     256,
     {{0x8000, 0x28}, {0x8001, 9}, {0x8000, 0x29}, {0x8001, 8}, {0x8000, 0x27}, {0x8001, 3}},
     {15, 3, 15, 15},
     {0xFF, 9, 0xFF, 8, 0xFF, 0xFF, 0xFF, 0xFF},
     'V'},
    {"64 commands 10-14 store nothing",
     64,
     128,
     256,
     {{0x8000, 0x0A}, {0x8001, 0}},
     {15, 15, 15, 15},
     {0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     'V'},
    {"158 bit 7 of page 0's bank: one screen 1",
     158,
     128,
     256,
     {{0x8000, 0x20}, {0x8001, 0x84}, {0xA000, 0}},
     {15, 15, 15, 15},
     {0x84, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     '1'},
    {"158 bit 7 clear: one screen 0",
     158,
     128,
     256,
     {{0x8000, 0x20}, {0x8001, 0x04}, {0xA000, 1}},
     {15, 15, 15, 15},
     {4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     '0'},
};

// The length of want drives the loop and got is indexed unchecked, so got needs at least as many
// entries. EXPECT rather than ASSERT lets one run report every wrong entry of a row.
void ExpectBanks(const char* what, const std::vector<int>& want, const std::vector<int>& got) {
  for (size_t i = 0; i < want.size(); i++) {
    if (want[i] != X) {
      EXPECT_EQ(got[i], want[i]) << what << " entry " << i;
    }
  }
}

TEST(OldStyleIrqBoards, RegisterWritesMapTheBanks) {
  for (const MapCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // Loading again for each row keeps banks and mirroring set by one row out of the next.
    LoadInes(c.mapper, c.prgKb, c.chrKb);
    // A fatal failure inside a helper ends only that helper, so it has to be tested here.
    // Returning ends the whole test, not just this row.
    if (HasFatalFailure()) return;
    for (const auto& [address, value] : c.writes) Write(address, value);
    ExpectBanks("PRG", c.prg, PrgBanks());
    ExpectBanks("CHR", c.chr, ChrBanks());
    if (c.mirroring != '*') {
      EXPECT_EQ(Mirroring(), c.mirroring);
    }
    if (c.bank6000 != X) {
      EXPECT_EQ(Peek(0x6000), c.bank6000);
    }
  }
  board_test::Stop();
}

// 6: an 8 KB page p of CHR RAM: page 0 is the CHR RAM, 1-3 the extra block's 8 KB pages.
TEST(OldStyleIrqBoards, Mapper6ChrRamPages) {
  LoadInes(6, 256, 0);
  if (HasFatalFailure()) return;
  // Offsets into GameMemBlock, indexed by page. Page 0 lies above the other three, so the offset
  // cannot be computed as a plain multiple of p.
  const uint32_t kPageOffset[4] = {0xA000, 0x4000, 0x6000, 0x8000};
  for (uint8_t p = 0; p < 4; p++) {
    // p stays below 4, so bits 2-7, which select PRG, remain 0 and only the CHR page changes.
    Write(0x8000, p);
    for (uint32_t i = 0; i < 8; i++) {
      // ChrPages entries are biased: adding the full PPU address, not the offset within the page,
      // reaches the byte. For p = 1 and i = 2, ChrPages[2] + 0x800 must be GameMemBlock + 0x4800,
      // so all eight entries hold the same pointer, GameMemBlock + 0x4000.
      EXPECT_EQ(ChrPages[i] + i * 0x400, GameMemBlock + kPageOffset[p] + i * 0x400) << int(p) << " " << i;
    }
    // One bit per 1 KB page: 0xFF means all eight count as RAM, for page 0 and the extra block
    // alike.
    EXPECT_EQ(ChrPageIsRam, 0xFF);
  }
  board_test::Stop();
}

// 6: a CHR RAM page switch in the middle of a line leaves the part already drawn as it was.
TEST(OldStyleIrqBoards, Mapper6ChrRamSwitchMidLineKeepsTheDrawnPart) {
  board_test::ExpectSwitchPartWayThroughLine100("midline_chr_ram.nes");
}

// 83: four bytes at $5100-$5103 read back what was written.
TEST(OldStyleIrqBoards, Mapper83ScratchBytes) {
  LoadInes(83, 512, 512);
  if (HasFatalFailure()) return;
  // The products are cut to a byte: 0x5100 * 7 = 0x23700 gives 0x00, then 0x07, 0x0E and 0x15. All
  // four are written before the first is read, so addresses sharing one byte would show up.
  for (uint16_t a = 0x5100; a <= 0x5103; a++) Write(a, uint8_t(a * 7));
  for (uint16_t a = 0x5100; a <= 0x5103; a++) EXPECT_EQ(board_test::Read(a), uint8_t(a * 7));
  board_test::Stop();
}

// 158: the screen follows the pattern page fetched last (name-table fetches name pages 0-3).
TEST(OldStyleIrqBoards, Mapper158MirroringFollowsFetchedPage) {
  // 256 KB of CHR makes 256 pages of 1 KB, so bank values with bit 7 set, such as 0x80 and 0x82,
  // exist in the image.
  LoadInes(158, 128, 256);
  if (HasFatalFailure()) return;
  // The hook is called directly below, and a null pointer there would crash the test program
  // instead of failing the test.
  ASSERT_NE(PpuAddressHook, nullptr);
  // Bit 5 selects the 1 KB mode, where register 0 sets page 0 alone.
  Write(0x8000, 0x20);
  Write(0x8001, 0x80);  // page 0: bit 7 set
  Write(0x8000, 0x02);
  Write(0x8001, 0x01);  // page 4: clear
  Write(0x8000, 0x03);
  Write(0x8001, 0x82);  // page 5: set
  // The page is the address divided by 0x400: 0x1000 is page 4, whose bank 0x01 has bit 7 clear.
  PpuAddressHook(0x1000);
  EXPECT_EQ(Mirroring(), '0');
  PpuAddressHook(0x1400);
  EXPECT_EQ(Mirroring(), '1');
  // Going back to page 4 shows that the screen follows each fetch and does not stick once bit 7
  // has been seen.
  PpuAddressHook(0x1000);
  EXPECT_EQ(Mirroring(), '0');
  PpuAddressHook(0x2000);  // name table 0: page 0
  EXPECT_EQ(Mirroring(), '1');
  // No fetch comes between these writes and the check: page 0 was the last one fetched, so
  // changing its bank must update the mirroring by itself.
  Write(0x8000, 0x20);
  Write(0x8001, 0x00);  // the page shown now drops its bit
  EXPECT_EQ(Mirroring(), '0');
  board_test::Stop();
}

}  // namespace
