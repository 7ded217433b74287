// Register writes of the address-latch and multicart boards on images whose every bank holds
// its own number: which PRG and CHR banks and which mirroring the writes leave (-1 / '*': not
// looked at). UNIF chips carry their number in bits 6-7 of every byte.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boards/board_inits.h"
#include "latchmulti_support.h"

namespace {

using namespace latchmulti_test;

// Bank numbers count up from 0, so -1 can never be a real expectation. Only the CHR loop of the
// test treats it as a wildcard; in a prg list it would be compared as a number and fail.
constexpr int X = -1;
// Used in every row with chrKb 0, where CHR RAM holds no bank numbers, and in a few CHR ROM rows
// that are about something else. It needs all eight entries because the test indexes pages 0 to 7
// without looking at the size. It must stay above kCases, which copies it during static
// initialization in order of definition.
const std::vector<int> kAny = {X, X, X, X, X, X, X, X};

// Spells out an 8 KB CHR bank as the eight 1 KB numbers that ChrBanks() reports. Bank 5 gives 40
// to 47. Bank 0x45 (69) gives 552 to 559, which no longer fits one byte, hence the 16-bit numbers
// in the CHR images.
std::vector<int> Chr8k(int bank) {
  std::vector<int> pages;
  for (int i = 0; i < 8; i++) pages.push_back(bank * 8 + i);
  return pages;
}

// One row of the table below. The rows are filled by position in braces, so the order of these
// fields is part of the format: a new field in the middle would shift the values of every row.
struct WriteCase {
  const char* what;
  // The sign chooses the loader: 0 and up goes through LoadInes, a negative number through
  // StartUnif.
  int mapper;  // iNES number, or -1 for the UNIF board `unif`
  // Read only when mapper is negative; the iNES rows leave it nullptr.
  BoardInit unif;
  // An iNES row uses element 0 only, so the list must never be empty. With several UNIF chips the
  // chip number shows in the expected banks: 0xC6 is bank 6 of chip 3, and 0x56 is bank 0x16 of
  // chip 1.
  std::vector<uint32_t> prgKb;  // iNES: one size; UNIF: one per chip
  uint32_t chrKb;
  // Carried out from left to right, as address and value. A list of pairs keeps the order and
  // allows the same address twice, which the iNES 72 row needs for its PRG and CHR writes to
  // $6000. An empty list checks the banks right after power-on. Many rows write 0 because those
  // boards take their bank bits from the address.
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  // prg lists the 8 KB banks at $8000, $A000, $C000 and $E000; chr lists the eight 1 KB pages from
  // PPU $0000 up. Registers often count in larger units, so the numbers must be converted. In the
  // iNES 34 row, 3 written to $7FFE is a 4 KB bank and appears as 12 to 15, while 2 written to
  // $8000 is a 32 KB bank and appears as 8 to 11.
  std::vector<int> prg, chr;
  // 'H' and 'V' are the two-screen layouts, '0' and '1' one screen on that bank. '?' is an
  // expected result like the others, for a layout that is none of these; only '*' skips the check.
  char mirroring;  // the header's is horizontal
};

// Rows that expect a write to change nothing first move the board away from its starting state, or
// the check would pass by accident. The header is horizontal, so the iNES 97 rows first set
// vertical with 0x85 and then expect 'V' to survive 0x05 and 0xC5. When adding a row, keep the
// bank numbers inside the image: 128 KB of PRG is 16 banks, 0 to 15, and the largest size here,
// 2048 KB, ends at 255. Each label must also stay distinct, since it becomes the test's name.
const WriteCase kCases[] = {
    {"200 16 KB game at both halves", 200, nullptr, {128}, 64, {{0x800D, 0}, {0x8005, 0}}, {10, 11, 10, 11}, Chr8k(5), 'V'},
    {"201 game while bit 3 set", 201, nullptr, {128}, 64, {{0x800A, 0}}, {8, 9, 10, 11}, Chr8k(2), 'H'},
    {"201 bit 3 clear: game 0", 201, nullptr, {128}, 64, {{0x800A, 0}, {0x8003, 0}}, {0, 1, 2, 3}, Chr8k(0), 'H'},
    {"202 $800C: 32 KB of banks 6 and 7", 202, nullptr, {128}, 64, {{0x800C, 0}}, {12, 13, 14, 15}, Chr8k(6), 'V'},
    {"202 $8004: bank 2 at both", 202, nullptr, {128}, 64, {{0x8005, 0}}, {4, 5, 4, 5}, Chr8k(2), 'H'},
    {"203 value latch", 203, nullptr, {128}, 64, {{0x8000, 0x0B}}, {4, 5, 4, 5}, Chr8k(3), 'H'},
    {"204 power: last 32 KB and CHR", 204, nullptr, {128}, 64, {}, {12, 13, 14, 15}, Chr8k(7), 'H'},
    {"204 games 6 and 7 pair", 204, nullptr, {128}, 64, {{0x8016, 0}}, {12, 13, 14, 15}, Chr8k(6), 'H'},
    {"204 16 KB game", 204, nullptr, {128}, 64, {{0x8003, 0}}, {6, 7, 6, 7}, Chr8k(3), 'V'},
    {"212 bit 14: 32 KB", 212, nullptr, {128}, 64, {{0xC00B, 0}}, {4, 5, 6, 7}, Chr8k(3), 'H'},
    {"212 16 KB", 212, nullptr, {128}, 64, {{0x8006, 0}}, {12, 13, 12, 13}, Chr8k(6), 'V'},
    {"213", 213, nullptr, {128}, 64, {{0x802A, 0}}, {4, 5, 6, 7}, Chr8k(5), 'H'},
    {"214", 214, nullptr, {128}, 64, {{0x800E, 0}}, {6, 7, 6, 7}, Chr8k(2), 'H'},
    {"225 $D0C5: 16 KB bank 0x43, CHR 0x45", 225, nullptr, {2048}, 1024, {{0xD0C5, 0}}, {0x86, 0x87, 0x86, 0x87}, Chr8k(0x45), 'V'},
    {"225 A bit 6 alone: the upper 16 KB half", 225, nullptr, {2048}, 1024, {{0x9040, 0}}, {2, 3, 2, 3}, Chr8k(0), 'V'},
    {"225 32 KB", 225, nullptr, {2048}, 1024, {{0xA080, 0}}, {4, 5, 6, 7}, Chr8k(0), 'H'},
    {"255 power", 255, nullptr, {2048}, 1024, {}, {0, 1, 2, 3}, Chr8k(0), 'H'},
    {"229 16 KB game", 229, nullptr, {128}, 64, {{0x8025, 0}}, {10, 11, 10, 11}, Chr8k(5), 'H'},
    {"229 game 0: 32 KB", 229, nullptr, {128}, 64, {{0x8020, 0}}, {0, 1, 2, 3}, Chr8k(0), 'H'},
    {"231 bit 5: 32 KB", 231, nullptr, {512}, 0, {{0x80A6, 0}}, {12, 13, 14, 15}, kAny, 'H'},
    {"231 16 KB", 231, nullptr, {512}, 0, {{0x8007, 0}}, {12, 13, 12, 13}, kAny, 'V'},
    {"60 bit 7: 16 KB", 60, nullptr, {128}, 64, {{0x80BA, 0}}, {6, 7, 6, 7}, Chr8k(2), 'H'},
    {"60 32 KB", 60, nullptr, {128}, 64, {{0x8065, 0}}, {12, 13, 14, 15}, Chr8k(5), 'V'},
    {"61 mode 0x10", 61, nullptr, {512}, 0, {{0x8013, 0}}, {12, 13, 12, 13}, kAny, 'V'},
    {"61 mode 0x20 adds the half bit", 61, nullptr, {512}, 0, {{0x80A4, 0}}, {20, 21, 20, 21}, kAny, 'H'},
    {"61 mode 0x30: 32 KB", 61, nullptr, {512}, 0, {{0x8035, 0}}, {20, 21, 22, 23}, kAny, 'V'},
    {"62 16 KB, CHR from A and V", 62, nullptr, {2048}, 256, {{0x8123, 2}}, {2, 3, 2, 3}, Chr8k(14), 'V'},
    {"62 32 KB", 62, nullptr, {2048}, 256, {{0x8DC0, 1}}, {0x98, 0x99, 0x9A, 0x9B}, Chr8k(1), 'H'},
    {"59", 59, nullptr, {128}, 64, {{0x803B, 0}}, {12, 13, 14, 15}, Chr8k(3), 'V'},
    {"235 $8C00: one screen, 16 KB", 235, nullptr, {512}, 8, {{0x8C00, 0}}, {0, 1, 0, 1}, Chr8k(0), '0'},
    {"235 32 KB", 235, nullptr, {512}, 8, {{0x8005, 0}}, {20, 21, 22, 23}, Chr8k(0), 'V'},
    {"235 16 KB, bit 13 horizontal", 235, nullptr, {512}, 8, {{0xA805, 0}}, {20, 21, 20, 21}, Chr8k(0), 'H'},
    {"57 32 KB", 57, nullptr, {128}, 128, {{0x8800, 0x80}}, {8, 9, 10, 11}, Chr8k(0), 'H'},
    {"57 16 KB and CHR from both", 57, nullptr, {128}, 128, {{0x8000, 3}, {0x8800, 0x5A}}, {4, 5, 4, 5}, Chr8k(11), 'V'},
    {"58 16 KB", 58, nullptr, {128}, 64, {{0x8045, 0}}, {10, 11, 10, 11}, Chr8k(0), 'V'},
    {"58 32 KB", 58, nullptr, {128}, 64, {{0x80BA, 0}}, {4, 5, 6, 7}, Chr8k(7), 'H'},
    {"8157 power", -1, InitBoard8157, {128, 128, 128, 128}, 8, {}, {0, 1, 14, 15}, Chr8k(0), 'V'},
    {"8157 chip 3", -1, InitBoard8157, {128, 128, 128, 128}, 8, {{0x80EC, 0}}, {0xC6, 0xC7, 0xC0, 0xC1}, Chr8k(0), 'V'},
    {"8157 chip 3, its last bank", -1, InitBoard8157, {128, 128, 128, 128}, 8, {{0x82E2, 0}}, {0xC0, 0xC1, 0xCE, 0xCF}, Chr8k(0), 'H'},
    {"13in1JY110 mode 0", -1, InitBoard13in1JY110, {512}, 8, {{0xD003, 3}, {0xD000, 0}}, {12, 13, 14, 15}, Chr8k(0), 'H'},
    {"13in1JY110 mode 4", -1, InitBoard13in1JY110, {512}, 8, {{0xD003, 3}, {0xD000, 4}}, {44, 45, 46, 47}, Chr8k(0), 'H'},
    {"13in1JY110 mode 2", -1, InitBoard13in1JY110, {512}, 8,
     {{0x8000, 8}, {0x8001, 5}, {0x8002, 6}, {0x8003, 9}, {0xD000, 2}, {0xD001, 2}}, {2, 5, 6, 63}, Chr8k(0), '0'},
    {"13in1JY110 mode 3", -1, InitBoard13in1JY110, {512}, 8,
     {{0x8000, 8}, {0x8001, 5}, {0x8002, 6}, {0x8003, 9}, {0xD000, 3}, {0xD001, 1}}, {8, 5, 6, 9}, Chr8k(0), 'V'},
    {"42in1 16 KB, pages 0-2 on bank 0", -1, InitBoard42in1ResetSwitch, {256, 256}, 8, {{0x8000, 0x25}}, {10, 11, 10, 11}, Chr8k(0), '?'},
    {"42in1 32 KB vertical", -1, InitBoard42in1ResetSwitch, {256, 256}, 8, {{0x8000, 0x46}}, {12, 13, 14, 15}, Chr8k(0), 'V'},
    {"42in1 one screen 1", -1, InitBoard42in1ResetSwitch, {256, 256}, 8, {{0xFFFF, 0xC0}}, {0, 1, 2, 3}, Chr8k(0), '1'},
    {"64in1 power", -1, InitBoard64in1NoRepeat, {512}, 64, {}, {14, 15, 14, 15}, Chr8k(0), 'V'},
    {"64in1 32 KB", -1, InitBoard64in1NoRepeat, {512}, 64, {{0x5001, 0x85}}, {20, 21, 22, 23}, Chr8k(0), 'V'},
    {"64in1 R0 bit 7 clear keeps $8000", -1, InitBoard64in1NoRepeat, {512}, 64,
     {{0x5001, 0x85}, {0x5000, 0x26}, {0x5002, 1}}, {20, 21, 20, 21}, Chr8k(7), 'H'},
    {"70in1 CHR and mirroring", -1, InitBoard70in1, {512}, 64, {{0x8025, 0}}, {0, 1, 14, 15}, Chr8k(5), 'H'},
    {"70in1 mode 0x20", -1, InitBoard70in1, {512}, 64, {{0xC027, 0}}, {12, 13, 14, 15}, Chr8k(0), 'H'},
    {"70in1B outer bank, mode 0x30", -1, InitBoard70in1B, {512}, 64, {{0x8003, 0}, {0xC032, 0}}, {52, 53, 52, 53}, Chr8k(0), 'V'},
    {"70in1B mode 0: outer | 7 at $C000", -1, InitBoard70in1B, {512}, 64, {{0x8022, 0}, {0xC001, 0}}, {34, 35, 46, 47}, Chr8k(0), 'H'},
    {"226 16 KB", 226, nullptr, {2048}, 0, {{0x8000, 0x6A}}, {20, 21, 20, 21}, kAny, 'V'},
    {"226 R1 bit 0: upper 1 MB", 226, nullptr, {2048}, 0, {{0x8000, 0x6A}, {0x8001, 1}}, {148, 149, 148, 149}, kAny, 'V'},
    {"226 32 KB", 226, nullptr, {2048}, 0, {{0x8000, 0x84}}, {0x48, 0x49, 0x4A, 0x4B}, kAny, 'H'},
    {"227 32 KB", 227, nullptr, {1024}, 0, {{0x8089, 0}}, {4, 5, 6, 7}, kAny, 'V'},
    {"227 bit 9: last bank of the block at $C000", 227, nullptr, {1024}, 0, {{0x8214, 0}}, {10, 11, 14, 15}, kAny, 'V'},
    {"227 first bank of the block at $C000", 227, nullptr, {1024}, 0, {{0x8012, 0}}, {8, 9, 0, 1}, kAny, 'H'},
    {"227 $6000 is a register too", 227, nullptr, {1024}, 0, {{0x6089, 0}}, {4, 5, 6, 7}, kAny, 'V'},
    {"228 chip 3 folds onto chip 2", 228, nullptr, {2048}, 128, {{0x98F3, 1}}, {0x86, 0x87, 0x86, 0x87}, Chr8k(13), 'V'},
    {"228 16 KB pair", 228, nullptr, {2048}, 128, {{0xA100, 0}}, {8, 9, 10, 11}, Chr8k(0), 'H'},
    {"230 power: single game", 230, nullptr, {1024}, 0, {}, {0, 1, 14, 15}, kAny, 'H'},
    {"230 single game: 16 KB at $8000 only", 230, nullptr, {1024}, 0, {{0x8000, 3}}, {6, 7, 14, 15}, kAny, 'H'},
    {"232 power", 232, nullptr, {256}, 0, {}, {24, 25, 30, 31}, kAny, 'H'},
    {"232 outer and inner", 232, nullptr, {256}, 0, {{0x8000, 0x08}, {0xC000, 2}}, {12, 13, 14, 15}, kAny, 'H'},
    {"234 16 KB-style outer", 234, nullptr, {512}, 512, {{0xFF80, 0x85}, {0xFFE8, 0x30}, {0xFF80, 0x01}}, {20, 21, 22, 23}, Chr8k(23), 'H'},
    {"234 bit 6: inner PRG and three CHR bits", 234, nullptr, {512}, 512, {{0xFF80, 0x4E}, {0xFFF0, 0x51}}, {60, 61, 62, 63}, Chr8k(61), 'V'},
    {"41 outer then inner CHR", 41, nullptr, {256}, 128, {{0x6024, 0}, {0x8003, 0}}, {16, 17, 18, 19}, Chr8k(3), 'H'},
    {"41 inner ignored while bit 2 clear", 41, nullptr, {256}, 128, {{0x6019, 0}, {0x8003, 0}}, {4, 5, 6, 7}, Chr8k(12), 'V'},
    {"46", 46, nullptr, {512}, 256, {{0x6000, 0x23}, {0x8000, 0x51}}, {28, 29, 30, 31}, Chr8k(21), 'V'},
    {"15 mode 0", 15, nullptr, {512}, 0, {{0x8000, 0x02}}, {4, 5, 6, 7}, kAny, 'V'},
    {"15 mode 1: upper half last", 15, nullptr, {512}, 0, {{0x8001, 0x43}}, {6, 7, 62, 63}, kAny, 'H'},
    {"15 mode 2: one 8 KB bank four times", 15, nullptr, {512}, 0, {{0x8002, 0x85}}, {11, 11, 11, 11}, kAny, 'V'},
    {"15 mode 3: bit 7 swaps halves", 15, nullptr, {512}, 0, {{0x8003, 0x84}}, {9, 10, 9, 10}, kAny, 'V'},
    {"166 power", 166, nullptr, {1024}, 0, {}, {0, 1, 14, 15}, kAny, 'H'},
    {"167 power", 167, nullptr, {1024}, 0, {}, {0, 1, 64, 65}, kAny, 'H'},
    {"166 32 KB mode", 166, nullptr, {1024}, 0, {{0x8000, 0x10}, {0xA000, 0x08}, {0xC000, 5}, {0xE000, 3}}, {0x4C, 0x4D, 0x4E, 0x4F}, kAny, 'H'},
    {"167 32 KB mode swapped", 167, nullptr, {1024}, 0, {{0x8000, 0x10}, {0xA000, 0x08}, {0xC000, 5}, {0xE000, 3}}, {0x4E, 0x4F, 0x4C, 0x4D}, kAny, 'H'},
    {"166 R1 bit 2: $8000 fixed to 0x1F", 166, nullptr, {1024}, 0, {{0x8000, 0x10}, {0xA000, 0x04}, {0xC000, 5}, {0xE000, 3}}, {62, 63, 0x4C, 0x4D}, kAny, 'H'},
    {"NovelDiamond low address byte", -1, InitBoardNovelDiamond9999999in1, {128}, 64, {{0x80FE, 0}}, {8, 9, 10, 11}, Chr8k(6), 'H'},
    {"Supervision16in1 power: menu chip", -1, InitBoardSupervision16in1, {256, 256, 256, 256, 32}, 8, {}, {0xF0, 0xF1, 0xF2, 0xF3}, Chr8k(0), 'H'},
    {"Supervision16in1 game of chip 1, outer locked", -1, InitBoardSupervision16in1, {256, 256, 256, 256, 32}, 8,
     {{0x6000, 0x35}, {0x8000, 3}, {0x7FFF, 0x00}}, {0x56, 0x57, 0x5E, 0x5F}, Chr8k(0), 'H'},
    {"T-262 power", -1, InitBoardT262, {1024}, 8, {}, {0, 1, 14, 15}, Chr8k(0), 'V'},
    {"T-262 $8000 writes data only", -1, InitBoardT262, {1024}, 8, {{0x8000, 5}}, {10, 11, 14, 15}, Chr8k(0), 'V'},
    {"T-262 first other address latches, later writes data", -1, InitBoardT262, {1024}, 8,
     {{0x8000, 5}, {0x8162, 0}, {0x9234, 2}}, {0x74, 0x75, 0x7E, 0x7F}, Chr8k(0), 'H'},
    {"8", 8, nullptr, {512}, 256, {{0x8000, 0x1D}}, {6, 7, 2, 3}, Chr8k(5), 'H'},
    {"32 switchable bank moves to $C000", 32, nullptr, {512}, 256, {{0x8000, 5}, {0xA000, 9}, {0x9000, 3}, {0xB003, 7}},
     {62, 9, 5, 63}, {0, 1, 2, 7, 4, 5, 6, 7}, 'H'},
    {"32 $9000 bit 1 alone: swap, vertical", 32, nullptr, {512}, 256, {{0x8000, 5}, {0xA000, 9}, {0x9000, 2}},
     {62, 9, 5, 63}, Chr8k(0), 'V'},
    {"32 $9000 bit 0 alone: horizontal, no swap", 32, nullptr, {512}, 256, {{0x8000, 5}, {0xA000, 9}, {0x9000, 1}},
     {5, 9, 62, 63}, Chr8k(0), 'H'},
    {"33", 33, nullptr, {512}, 256, {{0x8000, 0x45}, {0x8001, 6}, {0x8002, 3}, {0x8003, 4}, {0xA002, 20}},
     {5, 6, 62, 63}, {6, 7, 8, 9, 4, 5, 20, 7}, 'H'},
    {"34 registers at $7FFE/$7FFF and ROM", 34, nullptr, {512}, 256, {{0x7FFE, 3}, {0x7FFF, 5}, {0x8000, 2}},
     {8, 9, 10, 11}, {12, 13, 14, 15, 20, 21, 22, 23}, 'H'},
    {"71", 71, nullptr, {512}, 0, {{0xC000, 5}, {0x9000, 0x10}, {0xA000, 7}}, {10, 11, 62, 63}, kAny, '1'},
    {"72 PRG then CHR", 72, nullptr, {512}, 256, {{0x6000, 0x83}, {0x6000, 0x45}}, {6, 7, 62, 63}, Chr8k(5), 'H'},
    {"75 CHR high bits from $9000", 75, nullptr, {512}, 256,
     {{0x8000, 3}, {0xA000, 4}, {0xC000, 5}, {0xE000, 2}, {0xF000, 3}, {0x9000, 7}}, {3, 4, 5, 63},
     {0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F}, 'H'},
    {"76", 76, nullptr, {512}, 256,
     {{0x8000, 2}, {0x8001, 5}, {0x8000, 6}, {0x8001, 7}, {0x8000, 7}, {0x8001, 8}, {0x8000, 0x46}, {0x8001, 9}, {0xA000, 1}},
     {7, 8, 9, 63}, {10, 11, 2, 3, 4, 5, 6, 7}, 'H'},
    {"79 power", 79, nullptr, {512}, 256, {}, {60, 61, 62, 63}, Chr8k(0), 'H'},
    {"79 $4100: PRG and CHR", 79, nullptr, {512}, 256, {{0x4100, 0x0D}}, {4, 5, 6, 7}, Chr8k(13), 'H'},
    {"79 $4101: CHR only", 79, nullptr, {512}, 256, {{0x4101, 0x0D}, {0x8000, 0x0C}}, {60, 61, 62, 63}, Chr8k(12), 'H'},
    {"86 acts on $6000-$6FFF only", 86, nullptr, {512}, 256, {{0x6000, 0x63}, {0x7000, 0x10}, {0x8000, 0x10}},
     {8, 9, 10, 11}, Chr8k(7), 'H'},
    {"89", 89, nullptr, {512}, 256, {{0x8000, 0xDA}}, {10, 11, 62, 63}, Chr8k(10), '1'},
    {"89 bit 7 alone: CHR bit 3", 89, nullptr, {512}, 256, {{0x8000, 0x80}}, {0, 1, 62, 63}, Chr8k(8), '0'},
    {"92 below $9000", 92, nullptr, {512}, 256, {{0x80B5, 0}, {0x8073, 0}, {0x80D6, 0}}, {0, 1, 10, 11}, Chr8k(3), 'H'},
    {"92 from $9000", 92, nullptr, {512}, 256, {{0x90D6, 0}, {0x90E2, 0}, {0x90B1, 0}}, {0, 1, 12, 13}, Chr8k(2), 'H'},
    {"97 bank at $C000, 0x85 vertical, 0x05 keeps", 97, nullptr, {512}, 0, {{0x8000, 0x85}, {0x8000, 0x05}}, {62, 63, 10, 11}, kAny, 'V'},
    {"97 0x45 horizontal", 97, nullptr, {512}, 0, {{0x8000, 0x85}, {0x8000, 0x45}}, {62, 63, 10, 11}, kAny, 'H'},
    {"97 0xC5 keeps", 97, nullptr, {512}, 0, {{0x8000, 0x85}, {0x8000, 0xC5}}, {62, 63, 10, 11}, kAny, 'V'},
    {"113 $4100", 113, nullptr, {512}, 256, {{0x4100, 0x4F}}, {4, 5, 6, 7}, Chr8k(15), 'H'},
    {"113 $8E66 with 0", 113, nullptr, {512}, 256, {{0x8E66, 0x00}}, {0, 1, 2, 3}, Chr8k(1), 'H'},
    {"113 $8E66 with 8: only V AND 7 counts", 113, nullptr, {512}, 256, {{0x8E66, 0x08}}, {0, 1, 2, 3}, Chr8k(1), 'H'},
    {"113 $8E66 with 4 after 0", 113, nullptr, {512}, 256, {{0x8E66, 0x00}, {0x8E66, 0x04}}, {0, 1, 2, 3}, Chr8k(0), 'H'},
    {"113 $8E66 with 3, $E00A one screen", 113, nullptr, {512}, 256, {{0x8E66, 0x03}, {0xE00A, 0}}, {0, 1, 2, 3}, Chr8k(0), '0'},
    {"151", 151, nullptr, {512}, 256, {{0x8000, 3}, {0xA000, 4}, {0xC000, 5}, {0xE000, 6}, {0xF000, 7}},
     {3, 4, 5, 63}, {24, 25, 26, 27, 28, 29, 30, 31}, 'H'},
    {"156", 156, nullptr, {512}, 256, {{0xC000, 3}, {0xC003, 4}, {0xC00A, 5}, {0xC010, 6}}, {12, 13, 62, 63},
     {3, 1, 2, 4, 4, 5, 5, 7}, '0'},
    {"180", 180, nullptr, {512}, 0, {{0x8000, 5}}, {0, 1, 10, 11}, kAny, 'H'},
    {"184 both nibbles, the low one unmasked", 184, nullptr, {512}, 256, {{0x6000, 0x35}}, {0, 1, 62, 63}, {212, 213, 214, 215, 12, 13, 14, 15}, 'H'},
    {"193", 193, nullptr, {512}, 256, {{0x6000, 0x14}, {0x6001, 0x0A}, {0x6002, 0x0C}, {0x6003, 7}},
     {7, 61, 62, 63}, {20, 21, 22, 23, 10, 11, 12, 13}, 'H'},
    {"240 low register only", 240, nullptr, {512}, 256, {{0x4020, 0x35}, {0x8000, 0x11}}, {12, 13, 14, 15}, Chr8k(5), 'H'},
    {"241", 241, nullptr, {512}, 0, {{0x5000, 1}, {0x8000, 3}}, {12, 13, 14, 15}, kAny, 'H'},
    {"242 game and vertical", 242, nullptr, {512}, 0, {{0x8018, 0}}, {12, 13, 14, 15}, kAny, 'V'},
    {"242 one screen 1", 242, nullptr, {512}, 0, {{0x8010, 3}}, {8, 9, 10, 11}, kAny, '1'},
    {"244 address windows", 244, nullptr, {512}, 256, {{0x8066, 0}, {0x80A6, 0}, {0x8064, 0}}, {4, 5, 6, 7}, Chr8k(1), 'H'},
    {"246", 246, nullptr, {512}, 256, {{0x6000, 3}, {0x6001, 4}, {0x6002, 5}, {0x6003, 6}, {0x6005, 7}, {0x8005, 9}},
     {3, 4, 5, 6}, {0, 1, 14, 15, 4, 5, 6, 7}, 'H'},
    {"246 $6800 up is work RAM, no register", 246, nullptr, {512}, 256, {{0x6805, 7}, {0x6800, 3}, {0x7FF8, 5}},
     {0, 1, 62, 63}, Chr8k(0), 'H'},
    {"80", 80, nullptr, {512}, 256,
     {{0x7EF0, 0x0A}, {0x7EF1, 0x0C}, {0x7EF2, 20}, {0x7EF5, 23}, {0x7EF6, 1}, {0x7EFA, 3}, {0x7EFD, 4}, {0x7EFE, 5}, {0x7EF7, 9}},
     {3, 4, 5, 63}, {10, 11, 12, 13, 20, 5, 6, 23}, 'V'},
    {"82 halves swapped by $7EF6 bit 1", 82, nullptr, {512}, 256,
     {{0x7EF0, 0x0A}, {0x7EF1, 0x0C}, {0x7EF2, 20}, {0x7EF5, 23}, {0x7EF6, 3}, {0x7EFA, 0x0C}, {0x7EFC, 0x14}},
     {3, 1, 5, 63}, {20, 0, 0, 23, 10, 11, 12, 13}, 'V'},
    {"82 halves in place", 82, nullptr, {512}, 256, {{0x7EF0, 0x0A}, {0x7EF1, 0x0C}, {0x7EF2, 20}, {0x7EF5, 23}},
     {0, 1, 62, 63}, {10, 11, 12, 13, 20, 0, 0, 23}, 'H'},
    {"99 strobe bit 2", 99, nullptr, {64}, 16, {{0x4016, 0x04}}, {4, 1, 2, 3}, Chr8k(1), '*'},  // four-screen VS board
    {"48 banks, mirroring only at $E000", 48, nullptr, {512}, 256,
     {{0xE000, 0}, {0x8000, 0x43}, {0x8001, 4}, {0x8002, 5}, {0xA001, 30}}, {3, 4, 62, 63}, {10, 11, 2, 3, 4, 30, 6, 7}, 'V'},
    {"9 registers, latches at 0xFE", 9, nullptr, {128}, 128,
     {{0xA000, 5}, {0xB000, 1}, {0xC000, 2}, {0xD000, 3}, {0xE000, 4}, {0xF000, 1}}, {5, 13, 14, 15},
     {8, 9, 10, 11, 16, 17, 18, 19}, 'H'},
    {"10 16 KB PRG", 10, nullptr, {128}, 128, {{0xA000, 3}, {0xF000, 0}}, {6, 7, 14, 15}, kAny, 'V'},
    {"68 CHR, PRG and mirroring", 68, nullptr, {256}, 256, {{0x8000, 3}, {0x9000, 4}, {0xB000, 5}, {0xF000, 6}, {0xE000, 0}},
     {12, 13, 30, 31}, {6, 7, 8, 9, 4, 5, 10, 11}, 'V'},
    {"68 one screen 1", 68, nullptr, {256}, 256, {{0xE000, 3}}, {0, 1, 30, 31}, kAny, '1'},
};

// The fixture holds nothing itself. The mapped pages and the write handlers are globals of the
// emulator, so every case loads its own board and does not rely on the one before.
class LatchMultiWrites : public ::testing::TestWithParam<WriteCase> {};

// Runs once per table row as a test of its own, so a wrong row does not hide the rows after it.
// The row's image is loaded, its writes are sent through the CPU write handlers, and the resulting
// mapping is read back from the bank numbers.
TEST_P(LatchMultiWrites, MapsWhatTheWritesSelect) {
  const WriteCase& c = GetParam();
  if (c.mapper >= 0) {
    LoadInes(c.mapper, c.prgKb[0], c.chrKb);
  } else {
    StartUnif(c.unif, c.prgKb, c.chrKb);
  }
  // A fatal assertion inside a helper leaves only that helper and control comes back here. Without
  // this check the writes would go to a machine on which no board was started.
  if (HasFatalFailure()) return;
  // Write looks up the handler registered for the exact address, so this also tests which
  // addresses the board claims. The iNES 246 row that writes $6800 and above, for example, expects
  // no bank to change.
  for (const auto& [address, value] : c.writes) Write(address, value);
  // All four windows are compared at once and without a wildcard, so every row must state its full
  // PRG layout.
  EXPECT_EQ(PrgBanks(), c.prg);
  std::vector<int> chr = ChrBanks();
  // CHR is compared page by page, not as a whole list, so that single pages can be left out with X
  // and a failure names the page. EXPECT keeps the loop going, and all wrong pages are reported in
  // one run.
  for (int i = 0; i < 8; i++) {
    if (c.chr[i] != X) {
      EXPECT_EQ(chr[i], c.chr[i]) << "CHR page " << i;
    }
  }
  // Only the iNES 99 row uses this, as its four-screen layout is not one the row wants to judge.
  if (c.mirroring != '*') {
    EXPECT_EQ(Mirroring(), c.mirroring);
  }
  Stop();
}

// Each row becomes a test named Boards/LatchMultiWrites.MapsWhatTheWritesSelect/ followed by its
// label. GoogleTest would otherwise number the rows, and inserting one would rename all those
// after it.
INSTANTIATE_TEST_SUITE_P(Boards, LatchMultiWrites, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WriteCase>& info) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so every other character becomes an underscore: "225
                           // 32 KB" turns into 225_32_KB. Two labels that differ only in
                           // punctuation would give the same name, which GoogleTest rejects.
                           for (const char* p = info.param.what; *p; p++) {
                             // The cast matters where char is signed: isalnum is undefined for
                             // negative values other than EOF.
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

// Every board's save-state records carry distinct four-byte tags, also after power cycles
// (an old-style init runs at every power-on and must not add its records twice).
TEST(LatchMultiTags, UniqueAcrossPowerCycles) {
  // Wider than the table above: 51, 77 and 207 have no row there, but their records are checked
  // here.
  const int kInes[] = {8,   15,  32,  33,  34,  41,  46,  57,  58,  59,  60,  61,  62,  71,  72,  75,
                       76,  79,  86,  89,  92,  97,  113, 151, 156, 166, 167, 180, 184, 193, 200, 201,
                       202, 203, 204, 212, 213, 214, 225, 226, 227, 228, 229, 230, 231, 232, 234, 235,
                       240, 241, 242, 244, 246, 255, 9,   10,  48,  80,  82,  99,  207, 77,  68,
                       51};
  // InitBoardGK192 has no row in the table above either; this list covers its tags only.
  const BoardInit kUnif[] = {InitBoard8157, InitBoard13in1JY110, InitBoard42in1ResetSwitch,
                             InitBoard64in1NoRepeat, InitBoard70in1, InitBoard70in1B, InitBoardGK192,
                             InitBoardNovelDiamond9999999in1, InitBoardSupervision16in1, InitBoardT262};
  // A set drops duplicates, so a repeated tag makes it smaller than the list: "REGS" twice gives 1
  // against 2. A board without records passes, and the length of a tag is not looked at.
  auto check = [](const std::string& what) {
    std::vector<std::string> tags = ExtraTags();
    std::set<std::string> distinct(tags.begin(), tags.end());
    EXPECT_EQ(distinct.size(), tags.size()) << what;
  };
  for (int mapper : kInes) {
    // One size serves every mapper, since only the tags are read here and not the banks.
    LoadInes(mapper, 128, 64);
    if (HasFatalFailure()) return;
    // The cycles must come before the check, as a record added again shows up only once the init
    // has run another time.
    PowerCycle();
    PowerCycle();
    check("iNES " + std::to_string(mapper));
  }
  for (BoardInit init : kUnif) {
    // Every UNIF board gets the same five chips, the small fifth one being what the 16-in-1 board
    // uses for its menu. The tags are checked after a single start, without further power cycles.
    StartUnif(init, {128, 128, 128, 128, 32}, 8);
    if (HasFatalFailure()) return;
    check("UNIF board");
  }
  // The loops load one board over another, so only the last one is left to close.
  Stop();
}

}  // namespace
