// One register-write table over every MMC3-derived board: synthetic images whose banks hold
// their own numbers, a few writes, then the PRG and CHR banks the processor and the picture
// unit see. Each row is checked again after the mapping was spoilt and the state-restore
// hook ran, so every board re-maps through its own wraps, and once more with every outer
// register filled with 0xBF and the command with 0xFF, as a damaged state file could leave them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "mmc3x_support.h"

namespace {

using mmc3x_test::ChrBanks;
using mmc3x_test::PrgBanks;
using mmc3x_test::Write;

// A single write to the board. A row's list runs in order, and the order matters: {0x8000, 2},
// {0x8001, 0x10} first selects register 2 and then loads it with bank 0x10.
struct W {
  uint16_t address;
  uint8_t value;
};

// A table entry: how to start the board, what to write, and what must be visible afterwards.
// Rows() fills it by position, so a new field belongs at the end with a default, like restorable;
// one put in the middle would shift the values of the existing rows.
struct Row {
  const char* what;
  int mapper;  // iNES number, or -1 for a UNIF start of `unif`
  BoardInit unif;
  // The sizes fix the highest bank: 512 KB of PRG is 64 banks of 8 KB, so a plain MMC3 layout ends
  // in 62, 63. With chrKb 0 the board runs on CHR RAM and the view counts from 0x2000.
  uint32_t prgKb, chrKb;
  std::vector<W> writes;
  std::vector<int> prg, chr;  // empty chr: not compared
  // The restore hook maps everything afresh, which such a row cannot survive. In the iNES 12 row
  // only the pages mapped after the $4100 write gain 0x100, leaving page 2 on bank 2; a full
  // re-map would apply the outer bits there as well.
  bool restorable = true;     // false: the writes map a bank outside the wraps
};

// Builds n consecutive bank numbers, by default the eight that a CHR view returns: Seq(128) is 128
// to 135, the first 8 KB of a CHR block that starts at 128 KB.
std::vector<int> Seq(int first, int n = 8) {
  std::vector<int> v;
  for (int i = 0; i < n; i++) v.push_back(first + i);
  return v;
}

// CHR left at banks 0 to 7. In the plain MMC3 layout R0 and R1 cover two pages each, with 0 and 2,
// and R2 to R5 one page each, with 4 to 7.
const std::vector<int> kChr0 = Seq(0);

// One row a line where it fits; formatting would spread each over nine.
// clang-format off
std::vector<Row> Rows() {
  // How to read a row: for iNES 37, $6000 = 4 gives 16, 17 and then 30, 31, so the fixed banks are
  // the last of a 16-bank block (16 x 8 KB = 128 KB), not 62 and 63 of the image. In the iNES 45
  // row the data 0x0B shows as bank 67: its low three bits, 3, on top of base 64.
  return {
      // Outer-register multicarts.
      {"12: outer bits reach only the banks mapped after them", 12, nullptr, 512, 512,
       {{0x4100, 0x11}, {0x8000, 0}, {0x8001, 4}, {0x8000, 2}, {0x8001, 0x10}},
       {0, 1, 62, 63}, {0x104, 0x105, 2, 3, 0x110, 5, 6, 7}, false},
      {"37 block 2 is 128 KB", 37, nullptr, 512, 256, {{0x6000, 0x04}}, {16, 17, 30, 31}, Seq(128)},
      {"37 block 1", 37, nullptr, 512, 256, {{0x6000, 0x02}}, {8, 9, 14, 15}, Seq(64)},
      {"44 block 1", 44, nullptr, 512, 256, {{0xA001, 1}}, {16, 17, 30, 31}, Seq(128)},
      {"44 block 6 is 256 KB", 44, nullptr, 1024, 1024, {{0xA001, 6}}, {96, 97, 126, 127}, Seq(768)},
      {"45 four registers in turn", 45, nullptr, 512, 256,
       {{0x6000, 0x40}, {0x6001, 0x20}, {0x6002, 0x0A}, {0x6003, 0x30}, {0x8000, 2}, {0x8001, 0x0B}},
       {32, 33, 46, 47}, {64, 65, 66, 67, 67, 69, 70, 71}},
      {"SuperHIK8in1", -1, InitBoardSuperHIK8in1, 512, 256,
       {{0x6000, 0x40}, {0x6001, 0x20}, {0x6002, 0x0A}, {0x6003, 0x30}},
       {32, 33, 46, 47}, Seq(64)},
      {"47 second game", 47, nullptr, 512, 256, {{0x6000, 1}}, {16, 17, 30, 31}, Seq(128)},
      {"49 MMC3 mode, block 1", 49, nullptr, 512, 256, {{0xA001, 0x80}, {0x6000, 0x41}}, {16, 17, 30, 31},
       Seq(128)},
      {"49 32 KB mode", 49, nullptr, 512, 256, {{0xA001, 0x80}, {0x6000, 0x20}}, {8, 9, 10, 11}, kChr0},
      {"49 ignores the register while $A001 bit 7 is clear", 49, nullptr, 512, 256,
       {{0xA001, 0x00}, {0x6000, 0x41}}, {0, 1, 2, 3}, kChr0},
      {"52", 52, nullptr, 1024, 1024, {{0x6000, 0x5E}}, {96, 97, 110, 111}, Seq(384)},
      {"205 block 2", 205, nullptr, 512, 512, {{0x6800, 0x02}, {0x6000, 0x03}}, {32, 33, 46, 47}, Seq(256)},
      {"115 CHR bit waits for the next CHR mapping", 115, nullptr, 128, 512,
       {{0x6001, 1}, {0x8000, 0}, {0x8001, 4}}, {0, 1, 14, 15}, {0x104, 0x105, 2, 3, 4, 5, 6, 7}, false},
      {"115 32 KB mode", 115, nullptr, 128, 512, {{0x6000, 0x82}}, {4, 5, 6, 7}, kChr0},
      {"189 power", 189, nullptr, 256, 256, {}, {0, 1, 2, 3}, kChr0},
      {"189 32 KB bank from the high nibble", 189, nullptr, 256, 256, {{0x4120, 0x20}}, {8, 9, 10, 11},
       kChr0},
      {"FK23C CHR block", -1, InitBoardFK23C, 512, 256, {{0x5FF2, 1}}, {0, 1, 62, 63}, Seq(8)},
      {"FK23C 32 KB mode", -1, InitBoardFK23C, 512, 256, {{0x5FF0, 4}, {0x5FF1, 4}}, {8, 9, 10, 11}, kChr0},
      {"FK23C 8 KB CHR with the low bits at $8000", -1, InitBoardFK23C, 512, 256,
       {{0x5FF0, 0x40}, {0x5FF2, 0x04}, {0x8000, 0x03}}, {0, 1, 62, 63}, Seq(56)},
      {"FK23C extra bank registers", -1, InitBoardFK23C, 512, 256,
       {{0x5FF3, 2}, {0x8000, 8}, {0x8001, 5}, {0x8000, 9}, {0x8001, 6}, {0x8000, 10}, {0x8001, 0x10},
        {0x8000, 11}, {0x8001, 0x11}},
       {0, 1, 5, 6}, {0, 16, 2, 17, 4, 5, 6, 7}},
      {"H2288 scrambled command", -1, InitBoardH2288, 256, 256, {{0x8000, 1}, {0x8001, 0x20}},
       {0, 1, 30, 31}, {0, 1, 2, 3, 4, 32, 6, 7}},
      {"H2288 16 KB mode", -1, InitBoardH2288, 256, 256, {{0x5000, 0xFF}, {0x5800, 0x4C}},
       {12, 13, 12, 13}, kChr0},
      {"187 power: R0/R1 from the upper half", 187, nullptr, 256, 512, {}, {0, 1, 30, 31},
       {0x100, 0x101, 0x102, 0x103, 4, 5, 6, 7}},
      {"187 16 KB mode", 187, nullptr, 256, 512, {{0x5000, 0x84}}, {8, 9, 8, 9}, {}},
      {"187 32 KB mode", 187, nullptr, 256, 512, {{0x5000, 0xA4}}, {4, 5, 6, 7}, {}},
      {"187 CHR swap moves the upper half along", 187, nullptr, 256, 512, {{0x8000, 0x80}}, {0, 1, 30, 31},
       {4, 5, 6, 7, 0x100, 0x101, 0x102, 0x103}},
      {"187 data port only after a command", 187, nullptr, 256, 512,
       {{0x8001, 0x33}, {0x8000, 2}, {0x8001, 0x10}}, {0, 1, 30, 31}, {0x100, 0x101, 0x102, 0x103, 16, 5, 6, 7}},
      {"187 $8003 protection bank", 187, nullptr, 256, 512, {{0x8003, 0x28}}, {0, 1, 23, 31}, {}, false},
      {"208 power", 208, nullptr, 128, 256, {}, {12, 13, 14, 15}, kChr0},
      {"208 32 KB bank", 208, nullptr, 128, 256, {{0x4800, 0x10}}, {8, 9, 10, 11}, kChr0},
      {"8237 CHR bit 8", -1, InitBoard8237, 256, 512, {{0x5001, 4}}, {0, 1, 30, 31}, Seq(0x100)},
      {"8237 16 KB mode", -1, InitBoard8237, 256, 256, {{0x5000, 0x83}}, {6, 7, 6, 7}, kChr0},
      {"8237 32 KB mode", -1, InitBoard8237, 256, 256, {{0x5000, 0xA6}}, {12, 13, 14, 15}, kChr0},
      {"8237 scrambled command and data", -1, InitBoard8237, 256, 256, {{0xA000, 2}, {0xC000, 5}},
       {5, 1, 30, 31}, kChr0},

      // CHR RAM mixed with CHR ROM.
      {"74 banks 8 and 9 are RAM", 74, nullptr, 512, 256,
       {{0x8000, 0}, {0x8001, 8}, {0x8000, 2}, {0x8001, 10}}, {0, 1, 62, 63},
       {0x1000, 0x1001, 2, 3, 10, 5, 6, 7}},
      {"191 bit 7 is RAM", 191, nullptr, 256, 256, {{0x8000, 2}, {0x8001, 0x81}}, {0, 1, 30, 31},
       {0, 1, 2, 3, 0x1001, 5, 6, 7}},
      {"192 banks 8-11 are RAM", 192, nullptr, 512, 256,
       {{0x8000, 2}, {0x8001, 0x0B}, {0x8000, 3}, {0x8001, 0x0C}}, {0, 1, 62, 63},
       {0, 1, 2, 3, 0x1003, 12, 6, 7}},
      {"194 banks 0-1 are RAM", 194, nullptr, 512, 256, {{0x8000, 2}, {0x8001, 1}}, {0, 1, 62, 63},
       {0x1000, 0x1001, 2, 3, 0x1001, 5, 6, 7}},
      {"198 banks 0-3 are RAM", 198, nullptr, 512, 256, {}, {0, 1, 62, 63},
       {0x1000, 0x1001, 0x1002, 0x1003, 4, 5, 6, 7}},
      {"199 banks from 0x50 fold back", 199, nullptr, 1024, 256,
       {{0x8000, 6}, {0x8001, 0x50}, {0x8000, 7}, {0x8001, 0x4F}}, {64, 79, 78, 79}, kChr0},
      {"119 bit 6 is RAM", 119, nullptr, 512, 64, {{0x8000, 2}, {0x8001, 0x41}, {0x8000, 3}, {0x8001, 0x45}},
       {0, 1, 62, 63}, {0, 1, 2, 3, 0x1001, 0x1005, 6, 7}},
      {"TQROM", -1, InitBoardTQROM, 512, 64, {{0x8000, 2}, {0x8001, 0x41}}, {0, 1, 62, 63},
       {0, 1, 2, 3, 0x1001, 5, 6, 7}},
      {"116 whole CHR RAM", 116, nullptr, 128, 512, {{0x4100, 2}}, {0, 1, 14, 15}, Seq(0x1000)},
      {"116 back to ROM", 116, nullptr, 128, 512, {{0x4100, 2}, {0x4100, 0}}, {0, 1, 14, 15}, kChr0},
      {"165 power: R0 = 0 shows the RAM", 165, nullptr, 512, 128, {}, {0, 1, 62, 63},
       {0x1000, 0x1001, 0x1002, 0x1003, 4, 5, 6, 7}},
      {"165 R0 while latched on 0xFD", 165, nullptr, 512, 128, {{0x8000, 0}, {0x8001, 8}}, {0, 1, 62, 63},
       {8, 9, 10, 11, 4, 5, 6, 7}},
      {"118 drops bit 7 from CHR", 118, nullptr, 512, 256, {{0x8000, 0}, {0x8001, 0x84}}, {0, 1, 62, 63},
       {4, 5, 2, 3, 4, 5, 6, 7}},
      {"TLSROM", -1, InitBoardTLSROM, 512, 256, {{0x8000, 1}, {0x8001, 0x8A}}, {0, 1, 62, 63},
       {0, 1, 10, 11, 4, 5, 6, 7}},
      {"TKSROM", -1, InitBoardTKSROM, 512, 256, {{0x8000, 7}, {0x8001, 3}}, {0, 3, 62, 63}, kChr0},

      // Scrambled ports.
      {"114 scrambled command, data at $C000", 114, nullptr, 256, 256,
       {{0xA000, 1}, {0xC000, 0x22}, {0xC000, 0x33}}, {0, 1, 30, 31}, {0, 1, 2, 3, 4, 34, 6, 7}},
      {"114 16 KB mode", 114, nullptr, 256, 256, {{0x6000, 0x83}}, {6, 7, 6, 7}, kChr0},
      {"182 drops the swap bits of the command", 182, nullptr, 256, 256, {{0xA000, 0xC6}, {0xC000, 0x11}},
       {0, 1, 30, 31}, {0, 1, 2, 3, 17, 5, 6, 7}},
      {"215 power", 215, nullptr, 512, 512, {}, {32, 33, 62, 63}, Seq(0x100)},
      {"215 scrambled command, data at $8001", 215, nullptr, 512, 512, {{0xA000, 2}, {0x8001, 9}},
       {32, 33, 62, 63}, {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x109}},
      {"215 plain ports after $5007 = 0", 215, nullptr, 512, 512,
       {{0x5007, 0}, {0x8000, 5}, {0x8001, 9}}, {32, 33, 62, 63},
       {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x109}},
      {"215 16 KB mode", 215, nullptr, 512, 512, {{0x5000, 0x83}}, {38, 39, 38, 39}, {}},
      {"215 $5001 re-maps only CHR", 215, nullptr, 512, 512, {{0x5001, 0}}, {32, 33, 62, 63}, kChr0, false},
      {"217 power", 217, nullptr, 1024, 1024, {}, {96, 97, 126, 127}, Seq(0x300)},
      {"217 scrambled command at $8001, data at $A000", 217, nullptr, 1024, 1024, {{0x8001, 1}, {0xA000, 5}},
       {101, 97, 126, 127}, {}},
      {"217 $5001 re-maps only PRG", 217, nullptr, 1024, 1024, {{0x5001, 0}}, {0, 1, 14, 15}, Seq(0x300),
       false},
      {"KOF97 swapped data lines, $9000 is the data port", -1, InitBoardKOF97, 128, 256,
       {{0x8000, 0x02}, {0x9000, 0x04}}, {0, 1, 14, 15}, {0, 1, 32, 33, 4, 5, 6, 7}},
      {"249 scrambled bank lines", 249, nullptr, 512, 256, {{0x5000, 2}, {0x8000, 6}, {0x8001, 2}},
       {8, 1, 62, 63}, {0, 1, 2, 3, 32, 33, 34, 35}},
      {"249 plain", 249, nullptr, 512, 256, {{0x8000, 6}, {0x8001, 2}}, {2, 1, 62, 63}, kChr0},
      {"250 data from the address", 250, nullptr, 512, 256, {{0x8002, 0}, {0x8433, 0}}, {0, 1, 62, 63},
       {0, 1, 2, 3, 51, 5, 6, 7}},

      // Others.
      {"245 power: R5 bit 1 selects the upper 512 KB", 245, nullptr, 1024, 0, {}, {64, 65, 126, 127},
       Seq(0x2000)},
      {"245 lower half", 245, nullptr, 1024, 0, {{0x8000, 5}, {0x8001, 0}}, {0, 1, 62, 63},
       {0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2000}},
      {"245 both swap bits at once", 245, nullptr, 1024, 0, {{0x8000, 0xC0}}, {126, 65, 64, 127}, {}},
      {"254", 254, nullptr, 128, 128, {{0x8000, 6}, {0x8001, 3}}, {3, 1, 14, 15}, kChr0},
  };
}
// clang-format on

void Start(const Row& row) {
  // The sign of mapper picks the loader; unif is read only for a negative number, so iNES rows
  // leave it nullptr.
  if (row.mapper >= 0) {
    mmc3x_test::LoadInes(row.mapper, row.prgKb, row.chrKb);
  } else {
    mmc3x_test::StartUnif(row.unif, row.prgKb, row.chrKb);
  }
}

// Compares both views without stopping at a mismatch, so one run reports PRG and CHR and carries
// on with the later phases and rows. The text in when tells which phase failed, since a restorable
// row is compared twice.
void Expect(const Row& row, const char* when) {
  EXPECT_EQ(PrgBanks(), row.prg) << when;
  // ChrBanks returns eight values, so an empty list has to be skipped rather than compared.
  if (!row.chr.empty()) {
    EXPECT_EQ(ChrBanks(), row.chr) << when;
  }
}

// Takes each row through up to three phases on one running board: the writes, a restore after the
// mapping was spoilt, and a run on damaged registers. The damage comes last because the registers
// no longer fit the row's expected banks after it.
TEST(Mmc3Derived, RegisterTable) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.what);
    Start(row);
    // A fatal assertion in a helper leaves just that helper. Going on would write to a board that
    // did not start, so the test ends here, together with the rows still to come.
    if (HasFatalFailure()) return;
    for (const W& w : row.writes) Write(w.address, w.value);
    Expect(row, "after the writes");

    if (row.restorable) {
      // Puts bank 3 in all four windows without going through the board's registers. No row
      // expects that, so a hook that maps nothing fails below. The counter needs more than 16
      // bits: a uint16_t never reaches 0x10000 and the loop would not end.
      for (uint32_t a = 0x8000; a < 0x10000; a += 0x2000) SetPrgBank8k(a, 3);
      // One bank on all eight pages cannot pass either, as every CHR list that is compared names
      // several different banks.
      for (uint32_t a = 0; a < 0x2000; a += 0x400) SetChrBank1k(a, 0x77);
      ASSERT_NE(StateRestoreHook, nullptr);
      // The registers still hold what the writes left, so the hook has to arrive at the same banks
      // from them alone.
      StateRestoreHook(0);
      Expect(row, "after the restore hook");
    }

    // Damaged registers never index past a table: only the masks decide what is mapped.
    std::memset(Mmc3ExtraRegs, 0xBF, sizeof Mmc3ExtraRegs);  // bit 6 clear: iNES 45 takes the register path
    // In MMC3 terms this is register index 7 with both swap bits set, so the restore meets the
    // swapped PRG and CHR layouts.
    Mmc3Command = 0xFF;
    // No banks are compared from here on; this phase passes if everything runs to the end.
    StateRestoreHook(0);
    // These are outer registers and bank ports of several boards, all written on every board after
    // the damage. $4100, for example, is used by the iNES 12 and 116 rows, $5FF0 by FK23C and
    // $6800 by 205.
    for (uint16_t a : {0x4100, 0x4800, 0x5000, 0x5800, 0x5FF0, 0x6000, 0x6800, 0x8000, 0x8001})
      Write(a, 0xA5);
    // Boards that react to pattern fetches get one too; on iNES 165 this address switches the
    // latch to the 0xFD side.
    if (PpuAddressHook != nullptr) PpuAddressHook(0x1FD8);
    mmc3x_test::Stop();
  }
}

}  // namespace
