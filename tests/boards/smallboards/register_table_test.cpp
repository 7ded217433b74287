// Register writes of the small boards on images whose every bank holds its own number: which
// PRG and CHR banks and which mirroring the writes leave (-1 / '*': not looked at).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "boards/board_inits.h"
#include "core/cartridge/cartridge.h"
#include "core/cartridge/board_hooks.h"
#include "core/states/state_registry.h"
#include "support/board_test.h"

namespace {

using namespace board_test;

// One table of write sequences drives three tests. Each row starts its board afresh, replays its
// writes and compares the banks and mirroring left behind. The first test stops there, the second
// moves the mapping away and expects StateRestoreHook to rebuild it, and the third fills the
// registered state with 0xFF before running the restore, the hooks and some bus accesses. Start
// loads a cartridge for every row, and Stop runs once after the last. X marks an entry that is not
// compared.
constexpr int X = -1;
// Still eight entries long, because ExpectMatches checks the sizes before it skips any X.
const std::vector<int> kAny = {X, X, X, X, X, X, X, X};
const std::vector<int> kChr8k0 = {0, 1, 2, 3, 4, 5, 6, 7};
// What ChrBanks gives per page while 181 or 185 hides its CHR ROM. With 256 KB of CHR the real
// numbers end at 255, so 0xFFFF cannot be mistaken for a bank.
const std::vector<int> kBlank = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

// Writes are replayed in order after power, so an empty list checks the power-on layout. The
// expected lists hold four 8 KB PRG banks from $8000 and eight 1 KB CHR banks from PPU $0000.
struct WriteCase {
  const char* what;
  int mapper;        // iNES number, or -1 for the UNIF board `unif`
  BoardInit unif;
  // Sets the numbers of the fixed banks: 256 KB holds banks 0 to 31, so a board that fixes its
  // last two shows 30 and 31.
  uint32_t prgKb;    // 8 KB banks numbered from 0
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  std::vector<int> prg, chr;
  char mirroring;    // of a horizontal header
};

// Expected numbers are in 8 KB and 1 KB units whatever unit the register uses. For 186, value 5
// picks a 16 KB bank, seen as 10 and 11. For 183, nibbles 5 and 1 at $B000 and $B004 join to 0x15,
// which is 21. For 216, address $800B has bit 0 set, giving 32 KB bank 1 (4 to 7), and 0x0B >> 1 =
// 5 gives 8 KB CHR bank 5 (40 to 47).
const WriteCase kCases[] = {
    {"112 registers", 112, nullptr, 256,
     {{0x8000, 0}, {0xA000, 5}, {0x8000, 1}, {0xA000, 6}, {0x8000, 2}, {0xA000, 9}, {0x8000, 3},
      {0xA000, 0x0C}, {0x8000, 4}, {0xA000, 20}, {0x8000, 5}, {0xA000, 21}, {0x8000, 6}, {0xA000, 22},
      {0x8000, 7}, {0xA000, 23}, {0xE000, 0}},
     {5, 6, 30, 31}, {8, 9, 12, 13, 20, 21, 22, 23}, 'V'},
    {"112 only exact $8000/$A000 decode", 112, nullptr, 256,
     {{0x8000, 0}, {0xA000, 3}, {0xA001, 7}, {0x8001, 1}, {0xA000, 4}, {0xE000, 1}},
     {4, 0, 30, 31}, {0, 1, 0, 1, 0, 0, 0, 0}, 'H'},
    {"88 registers, 1 KB banks in the upper 64 KB", 88, nullptr, 256,
     {{0x8000, 0}, {0x8001, 4}, {0x8000, 1}, {0x8001, 0x0B}, {0x8000, 2}, {0x8001, 1}, {0x8000, 3},
      {0x8001, 0x43}, {0x8000, 4}, {0x8001, 2}, {0x8000, 5}, {0x8001, 0xFF}, {0x8000, 6}, {0x8001, 7},
      {0x8000, 7}, {0x8001, 8}},
     {7, 8, 30, 31}, {4, 5, 10, 11, 65, 67, 66, 255}, 'H'},
    {"88 ports mirrored by A0 and A15", 88, nullptr, 256, {{0xFFFE, 6}, {0xE001, 3}},
     {3, 0, 30, 31}, {0, 1, 0, 1, 64, 64, 64, 64}, 'H'},
    {"154 command 0x40: one screen 1 at once", 154, nullptr, 256, {{0x8000, 0x40}}, {X, X, 30, 31}, kAny, '1'},
    {"154 command bit 6 clear: one screen 0", 154, nullptr, 256,
     {{0x8000, 0x46}, {0x8001, 5}, {0x8000, 0x00}}, {5, 0, 30, 31}, kAny, '0'},
    {"95 power", 95, nullptr, 256, {}, {31, 31, 30, 31}, {62, 63, 62, 63, 31, 31, 31, 31}, '1'},
    {"95 registers and screen of page 0", 95, nullptr, 256,
     {{0x8000, 0}, {0x8001, 0x0A}, {0x8000, 0x0E}, {0x8001, 0x25}, {0x8000, 2}, {0x8001, 0x03}},
     {5, 31, 30, 31}, {10, 11, 62, 63, 3, 31, 31, 31}, '0'},
    {"206 power", 206, nullptr, 256, {}, {0, 0, 14, 15}, {0, 1, 0, 1, 0, 0, 0, 0}, 'H'},
    {"206 PRG keeps 4 bits, CHR 6", 206, nullptr, 256,
     {{0x8000, 6}, {0x8001, 0x3F}, {0x8000, 0}, {0x8001, 0x3F}, {0x8000, 2}, {0x8001, 0xFF}},
     {15, 0, 14, 15}, {62, 63, 0, 1, 63, 0, 0, 0}, 'H'},
    {"117 power", 117, nullptr, 256, {}, {28, 29, 30, 31}, {0, 0, 0, 0, 0, 0, 0, 0}, 'H'},
    {"117 registers, exact addresses only", 117, nullptr, 256,
     {{0x8002, 3}, {0xA005, 9}, {0xA007, 200}, {0x8004, 1}, {0xA008, 7}},
     {28, 29, 3, 31}, {0, 0, 0, 0, 0, 9, 0, 200}, 'H'},
    {"183 PRG", 183, nullptr, 256, {{0x8800, 3}, {0xA800, 4}, {0xA000, 5}}, {3, 4, 5, 31}, {0, 0, 0, 0, 0, 0, 0, 0}, 'H'},
    {"183 CHR nibbles", 183, nullptr, 256,
     {{0xB000, 5}, {0xB004, 1}, {0xB008, 2}, {0xB00C, 3}, {0xE00C, 0x0F}, {0xC800, 7}, {0x9800, 1}},
     {0, 0, 0, 31}, {21, 50, 7, 0, 0, 0, 0, 240}, 'H'},
    {"183 mirroring 2 and 3", 183, nullptr, 256, {{0x9800, 2}}, {0, 0, 0, 31}, kAny, '0'},
    {"183 mirroring 3", 183, nullptr, 256, {{0x9800, 0xFF}}, {0, 0, 0, 31}, kAny, '1'},
    {"222 registers", 222, nullptr, 256,
     {{0x8000, 3}, {0xA000, 4}, {0xB000, 5}, {0xB002, 6}, {0xC000, 7}, {0xC002, 8}, {0xD000, 9},
      {0xD002, 10}, {0xE000, 11}, {0xE002, 12}, {0xB001, 99}, {0xB003, 99}},
     {3, 4, 30, 31}, {5, 6, 7, 8, 9, 10, 11, 12}, 'H'},
    {"164 power: R1 = 0xFF", 164, nullptr, 512, {}, {60, 61, 62, 63}, kChr8k0, 'H'},
    {"164 registers", 164, nullptr, 512, {{0x5100, 1}, {0x5000, 2}}, {8, 9, 10, 11}, kChr8k0, 'H'},
    {"164 decode by A AND 0x7300", 164, nullptr, 512, {{0x5100, 1}, {0xD0FF, 3}, {0x5200, 0}},
     {12, 13, 14, 15}, kChr8k0, 'H'},
    {"163 R0 at $5200", 163, nullptr, 512, {{0x5200, 0}, {0x5000, 5}, {0x5100, 1}}, {20, 21, 22, 23}, kChr8k0, 'H'},
    {"185 latch 0 blanks", 185, nullptr, 32, {}, {0, 1, 2, 3}, kBlank, 'H'},
    {"185 latch 1 shows", 185, nullptr, 32, {{0x8000, 1}}, {0, 1, 2, 3}, kChr8k0, 'H'},
    {"185 latch 2 shows", 185, nullptr, 32, {{0x8000, 2}}, {0, 1, 2, 3}, kChr8k0, 'H'},
    {"185 latch 3 shows", 185, nullptr, 32, {{0xFFFF, 3}}, {0, 1, 2, 3}, kChr8k0, 'H'},
    {"185 latch 0x13 blanks", 185, nullptr, 32, {{0x8000, 1}, {0x8000, 0x13}}, {0, 1, 2, 3}, kBlank, 'H'},
    {"185 latch 4 blanks", 185, nullptr, 32, {{0x8000, 1}, {0x8000, 4}}, {0, 1, 2, 3}, kBlank, 'H'},
    {"181 bit 0 blanks", 181, nullptr, 32, {{0x8000, 1}}, {0, 1, 2, 3}, kBlank, 'H'},
    {"181 bit 0 clear shows", 181, nullptr, 32, {{0x8000, 1}, {0x8000, 2}}, {0, 1, 2, 3}, kChr8k0, 'H'},
    {"186 PRG", 186, nullptr, 256, {{0x4201, 5}}, {10, 11, 0, 1}, kChr8k0, 'H'},
    {"188 power with 16 banks", 188, nullptr, 256, {}, {16, 17, 14, 15}, kChr8k0, 'H'},
    {"188 bit 4: lower banks", 188, nullptr, 256, {{0x8000, 0x13}}, {6, 7, 14, 15}, kChr8k0, 'H'},
    {"188 else upper banks", 188, nullptr, 256, {{0x8000, 0x05}}, {26, 27, 14, 15}, kChr8k0, 'H'},
    {"188 power with 8 banks", 188, nullptr, 128, {}, {14, 15, 14, 15}, kChr8k0, 'H'},
    {"216 address latch", 216, nullptr, 256, {{0x800B, 0}}, {4, 5, 6, 7}, {40, 41, 42, 43, 44, 45, 46, 47}, 'H'},
    {"CC-21 address bits 0 and 1", -1, InitBoardCC21, 32, {{0x8003, 0}}, {0, 1, 2, 3},
     {8, 9, 10, 11, 12, 13, 14, 15}, '1'},
    {"CC-21 value ignored", -1, InitBoardCC21, 32, {{0x8003, 0}, {0x8000, 0xFF}}, {0, 1, 2, 3}, kChr8k0, '0'},
    {"DREAMTECH01 power", -1, InitBoardDREAMTECH01, 256, {}, {0, 1, 16, 17}, kChr8k0, 'H'},
    {"DREAMTECH01 only exactly $5020", -1, InitBoardDREAMTECH01, 256, {{0x5020, 0x0B}, {0x5021, 1}},
     {6, 7, 16, 17}, kChr8k0, 'H'},
};

// A size mismatch ends this helper only, before got[i] could run past its end; the calling test
// goes on with its next check.
void ExpectMatches(const std::vector<int>& want, const std::vector<int>& got, const std::string& what) {
  ASSERT_EQ(want.size(), got.size()) << what;
  for (size_t i = 0; i < want.size(); i++) {
    if (want[i] != X) {
      EXPECT_EQ(want[i], got[i]) << what << " entry " << i;
    }
  }
}

// Only the PRG size varies by row. CHR is 256 KB for all of them, which the expected CHR numbers
// rely on.
void Start(const WriteCase& c) {
  if (c.mapper >= 0) {
    LoadInes(c.mapper, c.prgKb, 256);
  } else {
    StartUnif(c.unif, c.prgKb, 256);
  }
}

TEST(SmallBoards, RegisterWriteTable) {
  for (const WriteCase& c : kCases) {
    Start(c);
    // Order matters: on 112, for instance, $8000 chooses the register that the next $A000 write
    // fills.
    for (const auto& [address, value] : c.writes) Write(address, value);
    ExpectMatches(c.prg, PrgBanks(), std::string(c.what) + " PRG");
    ExpectMatches(c.chr, ChrBanks(), std::string(c.what) + " CHR");
    if (c.mirroring != '*') {
      EXPECT_EQ(c.mirroring, Mirroring()) << c.what;
    }
  }
  Stop();
}

// After the writes, a state restore re-maps what the board's registers select.
TEST(SmallBoards, RestoreRemapsTheSameBanks) {
  for (const WriteCase& c : kCases) {
    Start(c);
    for (const auto& [address, value] : c.writes) Write(address, value);
    // Read from the running board before anything is disturbed, to compare with the mirroring
    // after the restore.
    char mirroring = Mirroring();
    // Only what the board's registers map is moved away: fixed banks are set at power.
    bool registersMapPrg = c.mapper != 185 && c.mapper != 181 && c.unif != InitBoardCC21;
    // These boards leave CHR at banks 0 to 7 in every row. Moving it would leave 56 to 63 in
    // place, which their restore is not expected to undo.
    bool registersMapChr = c.mapper != 186 && c.mapper != 188 && c.unif != InitBoardDREAMTECH01;
    // No row touched here expects bank 1 at $8000, so a restore that left PRG alone shows wherever
    // that entry is compared.
    if (registersMapPrg) SetPrgBank8k(0x8000, 1);
    if (registersMapChr) SetChrBank8k(7);
    SetMirroring(MirrorVertical);
    ASSERT_NE(StateRestoreHook, nullptr) << c.what;
    // No state is loaded: the registers still hold what the writes left, and only the mapping has
    // to be rebuilt from them.
    StateRestoreHook(0);
    std::string what = std::string(c.what) + " restored";
    ExpectMatches(c.prg, PrgBanks(), what + " PRG");
    ExpectMatches(c.chr, ChrBanks(), what + " CHR");
    // Only these boards own the mirroring; the others leave the header's.
    bool ownsMirroring = c.mapper == 112 || c.mapper == 154 || c.mapper == 95 || c.mapper == 183 ||
                         c.unif == InitBoardCC21;
    // On the other boards the vertical setting made above stays, so comparing would fail although
    // nothing is wrong.
    if (ownsMirroring) {
      EXPECT_EQ(mirroring, Mirroring()) << what;
    }
  }
  Stop();
}

// Records of 0xFF (a damaged or hostile state) must not take any board outside its tables;
// the sanitizer build watches the restore, the hooks and the reads that follow.
TEST(SmallBoards, RestoreOfDamagedRecordsStaysInBounds) {
  // There are no expectations on values here; a row passes when nothing goes out of bounds.
  for (const WriteCase& c : kCases) {
    Start(c);
    // The table ends at the first null pointer, or at SFMDATA_SIZE when it is full.
    for (int i = 0; i < SFMDATA_SIZE && ExStateTable[i].pointer != nullptr; i++) {
      // The pointer of such an entry leads to a further table of descriptors, not to data, so
      // filling it would destroy the descriptors themselves.
      if (ExStateTable[i].size == StateSubTable) continue;
      // The size field also carries the StateMultiByte flag, which must be masked off to get the
      // byte count.
      std::memset(ExStateTable[i].pointer, 0xFF, ExStateTable[i].size & ~StateMultiByte);
    }
    StateRestoreHook(0);
    if (ScanlineHook != nullptr) {
      // More calls than an 8-bit counter has values, so one that steps on each line passes through
      // its wrap.
      for (int line = 0; line < 300; line++) ScanlineHook();
    }
    if (PpuAddressHook != nullptr) {
      for (uint32_t a = 0; a < 0x3000; a += 0x100) PpuAddressHook(a);
    }
    // The counter is 32 bits wide because a 16-bit one could not exceed 0xFFFF and the loop would
    // not end.
    for (uint32_t a = 0x4020; a <= 0xFFFF; a += 0x80) (void)Read(uint16_t(a));
    // On boards with a command register, such as 88 at $8001 and 112 at $A000, these data writes
    // use the register number that was just overwritten with 0xFF.
    Write(0x8001, 0x12);
    Write(0xA000, 0x12);
  }
  Stop();
}

}  // namespace
