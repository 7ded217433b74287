// Register maps of the second group of MMC3-like boards (SHERO, iNES 218, Super24in1SC03,
// SL1632 as iNES 219 and UNIF) and of iNES 51, over images loaded through the iNES and UNIF
// loaders whose every bank holds its own number. After the writes of each row a state is
// saved, the game is closed and loaded again, and the state loaded: the mapping must come
// back as it was, as it would in a fresh process.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/save_state.h"
#include "cpu/cpu.h"
#include "support/board_test.h"
#include "support/rom_harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int X = -1;  // not looked at

// PRG: 8 KB bank b of chip c holds c * 64 + b in its first two bytes (chips up to 512 KB).
// CHR: 1 KB bank b of chip c holds c * 512 + b.
Bytes Numbered(uint32_t kb, uint32_t bankKb, uint32_t first) {
  Bytes data(kb * 1024, 0);
  for (uint32_t b = 0; b * bankKb < kb; b++) {
    uint32_t n = first + b;
    data[b * bankKb * 1024] = uint8_t(n);
    data[b * bankKb * 1024 + 1] = uint8_t(n >> 8);
  }
  return data;
}

void Put32(Bytes* b, uint32_t v) {
  for (int i = 0; i < 4; i++) b->push_back(uint8_t(v >> (8 * i)));
}

void Chunk(Bytes* b, const std::string& id, const Bytes& data) {
  b->insert(b->end(), id.begin(), id.end());
  Put32(b, uint32_t(data.size()));
  b->insert(b->end(), data.begin(), data.end());
}

std::string WriteUnif(const std::string& board, const std::vector<uint32_t>& prgKb,
                      const std::vector<uint32_t>& chrKb) {
  Bytes image = {'U', 'N', 'I', 'F'};
  Put32(&image, 7);
  image.resize(32, 0);
  Bytes name(board.begin(), board.end());
  name.push_back(0);
  Chunk(&image, "MAPR", name);
  Chunk(&image, "MIRR", {5});  // the board's own mirroring
  for (size_t c = 0; c < prgKb.size(); c++)
    Chunk(&image, "PRG" + std::to_string(c), Numbered(prgKb[c], 8, uint32_t(c) * 64));
  for (size_t c = 0; c < chrKb.size(); c++)
    Chunk(&image, "CHR" + std::to_string(c), Numbered(chrKb[c], 1, uint32_t(c) * 512));
  return rom_harness::WriteTempFile("regmap.unf", {image});
}

std::string WriteInes(int mapper, uint32_t prgKb, uint32_t chrKb) {
  return rom_harness::WriteTempFile(
      "regmap.nes", {rom_harness::MakeInesHeader(uint8_t(prgKb / 16), uint8_t(chrKb / 8),
                                                 uint8_t((mapper & 15) << 4), uint8_t(mapper & 0xF0)),
                     Numbered(prgKb, 8, 0), Numbered(chrKb, 1, 0)});
}

// The 8 KB banks at $6000, $8000, $A000, $C000, $E000.
std::vector<int> PrgBanks() {
  std::vector<int> banks;
  for (uint32_t a = 0x6000; a < 0x10000; a += 0x2000)
    banks.push_back(rom_harness::Peek(uint16_t(a)) | (rom_harness::Peek(uint16_t(a + 1)) << 8));
  return banks;
}

int PageOf(const uint8_t* p, const uint8_t* base, uint32_t size) {
  if (base == nullptr || p < base || p >= base + size) return -1;
  return int((p - base) / 1024);
}

// 1 KB CHR pages: the ROM bank's number; 0x1000 + k for bank k of the board's own CHR RAM,
// 0x2000 + k for bank k of the loader's.
std::vector<int> ChrBanks() {
  std::vector<int> banks;
  for (int page = 0; page < 8; page++) {
    const uint8_t* p = ChrPages[page] + page * 1024;
    int own = PageOf(p, Mmc3ChrRam, Mmc3ChrRamSize), loader = PageOf(p, ChrRamBuffer, 8192);
    if (own >= 0) {
      banks.push_back(0x1000 + own);
    } else if (loader >= 0) {
      banks.push_back(0x2000 + loader);
    } else {
      banks.push_back(p[0] | (p[1] << 8));
    }
  }
  return banks;
}

std::vector<int> Seq(int first, int step = 1) {
  std::vector<int> v;
  for (int i = 0; i < 8; i++) v.push_back(first + i * step);
  return v;
}

struct W {
  uint16_t address;
  uint8_t value;
};

struct Row {
  const char* what;
  int mapper;  // iNES number, or -1 for the UNIF board `board`
  const char* board;
  std::vector<uint32_t> prgKb, chrKb;  // iNES: one size each (chrKb {} = CHR RAM)
  std::vector<W> writes;
  std::vector<int> prg;  // $6000-$E000, X where not looked at
  std::vector<int> chr;  // empty: not looked at
  char mirroring;        // 'H', 'V', or '*' not looked at
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

// clang-format off
const Row kRows[] = {
    // SHERO: CHR bit 8 per quarter from $4100, or the whole CHR RAM.
    {"SHERO power", -1, "SHERO", {256}, {512}, {}, {X, 0, 1, 30, 31}, {0, 1, 2, 3, 4, 5, 6, 7}, 'V'},
    {"SHERO E0 0x08: bank 5 at $0000 becomes 0x105", -1, "SHERO", {256}, {512},
     {{0x4100, 0x08}, {0x8000, 0x82}, {0x8001, 5}}, {X, 0, 1, 30, 31}, {0x105, 0x105, 6, 7, 0, 1, 2, 3}, 'V'},
    {"SHERO bits 2, 0, 1 for the other quarters", -1, "SHERO", {256}, {512},
     {{0x4100, 0x07}}, {X, 0, 1, 30, 31}, {0, 1, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107}, 'V'},
    {"SHERO bit 0 for $1000-$17FF alone", -1, "SHERO", {256}, {512},
     {{0x4100, 0x01}}, {X, 0, 1, 30, 31}, {0, 1, 2, 3, 0x104, 0x105, 6, 7}, 'V'},
    {"SHERO bit 1 for $1800-$1FFF alone", -1, "SHERO", {256}, {512},
     {{0x4100, 0x02}}, {X, 0, 1, 30, 31}, {0, 1, 2, 3, 4, 5, 0x106, 0x107}, 'V'},
    {"SHERO E0 bit 6: CHR RAM over all of $0000-$1FFF", -1, "SHERO", {256}, {512},
     {{0x4100, 0x4F}, {0x8000, 0x82}, {0x8001, 5}}, {X, 0, 1, 30, 31}, Seq(0x1000), 'V'},
    {"SHERO back to ROM", -1, "SHERO", {256}, {512}, {{0x4100, 0x40}, {0x4100, 0x00}},
     {X, 0, 1, 30, 31}, Seq(0), 'V'},
    {"SHERO without CHR ROM still shows its own RAM", -1, "SHERO", {256}, {}, {{0x4100, 0x40}},
     {X, 0, 1, 30, 31}, Seq(0x1000), 'V'},

    // iNES 218: NROM-like modes at $5000-$5FFF.
    {"218 MMC3 banks while E0 bit 7 is clear", 218, nullptr, {256}, {256},
     {{0x5000, 0x24}, {0x8000, 6}, {0x8001, 0x47}}, {X, 7, 1, 30, 31}, Seq(0), 'V'},
    {"218 E0 0xA4: 32 KB bank 1", 218, nullptr, {256}, {256}, {{0x5000, 0xA4}}, {X, 4, 5, 6, 7}, Seq(0), 'V'},
    {"218 E0 0x84: 16 KB bank 4 twice", 218, nullptr, {256}, {256}, {{0x5FFF, 0x84}}, {X, 8, 9, 8, 9},
     Seq(0), 'V'},
    {"218 $4FFF is no register", 218, nullptr, {256}, {256}, {{0x4FFF, 0x84}}, {X, 0, 1, 30, 31}, Seq(0), 'V'},
    {"218 mirroring through the core", 218, nullptr, {256}, {256}, {{0xA000, 1}}, {X, 0, 1, 30, 31}, Seq(0), 'H'},

    // Super24in1SC03: PRG mask and base over 512 KB chips, CHR base, CHR RAM for the menu.
    {"Super24in1SC03 power: PRG chip 4 bank 0x13E, CHR RAM", -1, "Super24in1SC03",
     {512, 512, 512, 512, 512}, {256}, {}, {X, 0x13E, 0x13F, 0x13E, 0x13F}, Seq(0x1000), 'V'},
    {"Super24in1SC03 mask 63, base 0: chip 0", -1, "Super24in1SC03", {512, 512, 512, 512, 512}, {256},
     {{0x5FF0, 0x00}, {0x5FF1, 0x00}}, {X, 0, 1, 62, 63}, Seq(0), 'V'},
    {"Super24in1SC03 mask 15, base 0x20 in 16 KB: chip 1", -1, "Super24in1SC03",
     {512, 512, 512, 512, 512}, {256}, {{0x5FF0, 0x02}, {0x5FF1, 0x20}, {0x8000, 6}, {0x8001, 0x33}},
     {X, 0x43, 0x41, 0x4E, 0x4F}, Seq(0), 'V'},
    {"Super24in1SC03 mode 3: mask 1", -1, "Super24in1SC03", {512, 512, 512, 512, 512}, {256},
     {{0x5FF0, 0x03}, {0x5FF1, 0x00}, {0x8000, 6}, {0x8001, 0x33}}, {X, 1, 1, 0, 1}, Seq(0), 'V'},
    {"Super24in1SC03 CHR base 0x40 in 8 KB: CHR chip 1", -1, "Super24in1SC03",
     {512, 512, 512, 512, 512}, {512, 8}, {{0x5FF0, 0x00}, {0x5FF1, 0x00}, {0x5FF2, 0x40}}, {X, 0, 1, 62, 63}, Seq(0x200), 'V'},
    {"Super24in1SC03 CHR base 3 adds to the bank", -1, "Super24in1SC03", {512, 512, 512, 512, 512}, {256},
     {{0x5FF0, 0x00}, {0x5FF1, 0x00}, {0x5FF2, 0x03}}, {X, 0, 1, 62, 63}, Seq(24), 'V'},
    {"Super24in1SC03 ignores the rest of $5000-$7FFF", -1, "Super24in1SC03", {512, 512, 512, 512, 512},
     {256}, {{0x5FF3, 0x00}, {0x6000, 0x00}, {0x5000, 0x00}}, {X, 0x13E, 0x13F, 0x13E, 0x13F}, Seq(0x1000), 'V'},
    {"Super24in1SC03 without CHR ROM", -1, "Super24in1SC03", {512, 512, 512, 512, 512}, {},
     {{0x5FF1, 0x00}, {0x8000, 2}, {0x8001, 3}}, {X, 0, 1, 2, 3},
     {0x1000, 0x1001, 0x1002, 0x1003, 0x1003, 0x1005, 0x1006, 0x1007}, 'V'},

    // SL1632: VRC-like registers until the mode register at $A131 holds 2.
    {"SL1632 power: last 16 KB at $C000", -1, "SL1632", {256}, {256}, {}, {X, X, X, 30, 31}, {}, '*'},
    {"SL1632 VRC mode", -1, "SL1632", {256}, {256},
     {{0x8000, 5}, {0xA000, 9}, {0x9000, 1}, {0xB000, 3}, {0xB001, 0x21}, {0xB002, 4}, {0xB003, 0x01},
      {0xC000, 6}, {0xC002, 7}, {0xD001, 2}, {0xD003, 2}, {0xE000, 8}, {0xE002, 0x29}, {0xE003, 0x01}},
     {X, 5, 9, 30, 31}, {0x13, 0x14, 6, 7, 0x20, 0x20, 8, 0x19}, 'H'},
    {"SL1632 VRC mode ignores $9001 and $F000", -1, "SL1632", {256}, {256},
     {{0x9000, 1}, {0x9001, 0}, {0xF000, 7}, {0x8000, 4}}, {X, 4, 0, 30, 31}, Seq(0, 0), 'H'},
    {"SL1632 $A131 = 2: MMC3 mode, the write itself is no register", -1, "SL1632", {256}, {256},
     {{0x8000, 5}, {0xB000, 3}, {0xA131, 2}}, {X, 0, 0, 30, 31}, {0, 1, 0, 1, 0, 0, 0, 0}, 'V'},
    {"SL1632 MMC3 mode registers", -1, "SL1632", {256}, {256},
     {{0xA131, 2}, {0x8000, 0}, {0x8001, 0x0B}, {0x8000, 1}, {0x8001, 0x14}, {0x8000, 2}, {0x8001, 0x21},
      {0x8000, 5}, {0x8001, 0x24}, {0x8000, 0xC6}, {0x8001, 0x47}, {0x8000, 7}, {0x8001, 0x0A}, {0xA000, 1}},
     {X, 7, 10, 30, 31}, {10, 11, 20, 21, 0x21, 0, 0, 0x24}, 'H'},
    {"SL1632 back to VRC mode keeps the VRC registers", -1, "SL1632", {256}, {256},
     {{0x8000, 5}, {0xB000, 3}, {0xA131, 2}, {0x8000, 6}, {0x8001, 9}, {0xA131, 0}},
     {X, 5, 0, 30, 31}, {3, 0, 0, 0, 0, 0, 0, 0}, 'V'},
    {"219 is SL1632", 219, nullptr, {256}, {256}, {{0xA131, 2}, {0x8000, 6}, {0x8001, 9}},
     {X, 9, 0, 30, 31}, {0, 1, 0, 1, 0, 0, 0, 0}, 'V'},

    // iNES 51: ROM at $6000 too; mode R0 (bits 0-1), game R1 (bits 0-3).
    {"51 power: mode 1", 51, nullptr, {512}, {8}, {}, {0x23, 0, 1, 2, 3}, {}, 'V'},
    {"51 mode 0: the upper 16 KB fixed to the game's last", 51, nullptr, {512}, {8},
     {{0x6000, 0x00}, {0x8000, 3}}, {0x2F, 12, 13, 14, 15}, {}, 'V'},
    {"51 mode 0 of game 5", 51, nullptr, {512}, {8}, {{0x6000, 0x00}, {0xA000, 5}}, {0x3F, 20, 21, 30, 31}, {},
     'V'},
    {"51 mode 2: bank bit 1 set everywhere", 51, nullptr, {512}, {8}, {{0x6000, 0x10}, {0x8000, 1}},
     {0x2F, 6, 7, 14, 15}, {}, 'V'},
    {"51 mode 3: horizontal", 51, nullptr, {512}, {8}, {{0x6000, 0x12}, {0x8000, 5}}, {0x37, 20, 21, 22, 23},
     {}, 'H'},
    {"51 $C000 sets the game and mode bit 1", 51, nullptr, {512}, {8}, {{0xC000, 0x13}},
     {0x2F, 12, 13, 14, 15}, {}, 'H'},
    {"51 $8000-$BFFF leaves the mode", 51, nullptr, {512}, {8}, {{0xC000, 0x10}, {0x8000, 0xFF}},
     {0x3F, 60, 61, 62, 63}, {}, 'H'},
};
// clang-format on

void Load(const Row& row) {
  std::string path = row.mapper >= 0
                         ? WriteInes(row.mapper, row.prgKb[0], row.chrKb.empty() ? 0 : row.chrKb[0])
                         : WriteUnif(row.board, row.prgKb, row.chrKb);
  ASSERT_NE(rom_harness::Load(path), nullptr) << rom_harness::JoinedLog();
  ASSERT_EQ(rom_harness::JoinedLog().find("not supported"), std::string::npos);
}

void Expect(const Row& row, const char* when) {
  std::vector<int> prg = PrgBanks();
  for (size_t i = 0; i < row.prg.size(); i++) {
    if (row.prg[i] != X) {
      EXPECT_EQ(prg[i], row.prg[i]) << when << ", PRG window " << i;
    }
  }
  if (!row.chr.empty()) {
    EXPECT_EQ(ChrBanks(), row.chr) << when;
  }
  if (row.mirroring != '*') {
    EXPECT_EQ(board_test::Mirroring(), row.mirroring) << when;
  }
}

class RegisterMap : public ::testing::TestWithParam<Row> {};

TEST_P(RegisterMap, WritesMapTheirBanksAndStatesBringThemBack) {
  const Row& row = GetParam();
  Load(row);
  if (HasFatalFailure()) return;
  for (const W& w : row.writes) board_test::Write(w.address, w.value);
  Expect(row, "after the writes");

  FILE* state = std::tmpfile();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(SaveStateFile(state), 1);
  CloseGame();
  Load(row);
  if (HasFatalFailure()) return;
  std::rewind(state);
  ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
  std::fclose(state);
  Expect(row, "after a state load into a fresh load");
  CloseGame();
}

INSTANTIATE_TEST_SUITE_P(Boards, RegisterMap, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; p++)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

void LoadUnif(const std::string& board, std::vector<uint32_t> prgKb, std::vector<uint32_t> chrKb) {
  ASSERT_NE(rom_harness::Load(WriteUnif(board, prgKb, chrKb)), nullptr) << rom_harness::JoinedLog();
}

// A read of $4100 gives 0x00 after power and flips at every soft reset; a state brings the
// switch back with it.
TEST(Shero, ResetSwitchAlternatesAndIsSaved) {
  LoadUnif("UNL-SHERO", {256}, {512});
  if (HasFatalFailure()) return;
  EXPECT_EQ(board_test::Read(0x4100), 0x00);
  ResetConsole();
  EXPECT_EQ(board_test::Read(0x4100), 0xFF);
  FILE* state = std::tmpfile();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(SaveStateFile(state), 1);
  ResetConsole();
  EXPECT_EQ(board_test::Read(0x4100), 0x00);
  PowerUpConsole();
  EXPECT_EQ(board_test::Read(0x4100), 0x00);
  std::rewind(state);
  ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
  std::fclose(state);
  EXPECT_EQ(board_test::Read(0x4100), 0xFF);
  CloseGame();
}

// The CHR RAM keeps what the game drew over a state load, in either kind of image.
TEST(Shero, ChrRamIsSaved) {
  for (std::vector<uint32_t> chr : {std::vector<uint32_t>{512}, std::vector<uint32_t>{}}) {
    LoadUnif("SHERO", {256}, chr);
    if (HasFatalFailure()) return;
    board_test::Write(0x4100, 0x40);
    ChrPages[3][0x0C00 + 5] = 0x5A;
    FILE* state = std::tmpfile();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(SaveStateFile(state), 1);
    CloseGame();
    LoadUnif("SHERO", {256}, chr);
    if (HasFatalFailure()) return;
    std::rewind(state);
    ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
    std::fclose(state);
    EXPECT_EQ(ChrPages[3][0x0C00 + 5], 0x5A) << chr.size();
    CloseGame();
  }
}

// Board RAM and loader RAM are saved apart in an image without CHR ROM.
TEST(Super24in1SC03, ChrRamAndLoaderChrRamKeepTheirOwnContents) {
  LoadUnif("BMC-Super24in1SC03", {512, 512, 512, 512, 512}, {});
  if (HasFatalFailure()) return;
  ASSERT_NE(Mmc3ChrRam, nullptr);
  ASSERT_NE(ChrRamBuffer, nullptr);
  Mmc3ChrRam[100] = 0x11;
  ChrRamBuffer[100] = 0x22;
  FILE* state = std::tmpfile();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(SaveStateFile(state), 1);
  Mmc3ChrRam[100] = ChrRamBuffer[100] = 0;
  std::rewind(state);
  ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
  std::fclose(state);
  EXPECT_EQ(Mmc3ChrRam[100], 0x11);
  EXPECT_EQ(ChrRamBuffer[100], 0x22);
  CloseGame();
}

TEST(Super24in1SC03, ResetBringsBackTheMenu) {
  LoadUnif("Super24in1SC03", {512, 512, 512, 512, 512}, {256});
  if (HasFatalFailure()) return;
  board_test::Write(0x5FF0, 0);
  board_test::Write(0x5FF1, 0);
  ASSERT_EQ(PrgBanks()[1], 0);
  ResetConsole();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{PrgBanks()[0], 0x13E, 0x13F, 0x13E, 0x13F}));
  EXPECT_EQ(ChrBanks(), Seq(0x1000));
  CloseGame();
}

// Every write is logged; the line IRQ fires on every line with latch 0, and once more on
// line 128 whatever the counter; $E000 acknowledges and disables.
TEST(Sl1632, LogsEveryWrite) {
  LoadUnif("UNL-SL1632", {256}, {256});
  if (HasFatalFailure()) return;
  board_test::Write(0xA131, 2);
  board_test::Write(0x8001, 0x3C);
  std::string log = rom_harness::JoinedLog();
  EXPECT_NE(log.find("bs a131 02"), std::string::npos) << log;
  EXPECT_NE(log.find("bs 8001 3c"), std::string::npos) << log;
  CloseGame();
}

TEST(Sl1632, LineIrq) {
  LoadUnif("SL1632", {256}, {256});
  if (HasFatalFailure()) return;
  ASSERT_NE(SpriteFetchHook, nullptr);
  auto line = [](int n) {
    CurrentScanline = n;
    SpriteFetchHook();
  };
  board_test::Write(0xA131, 2);
  board_test::Write(0xC000, 0);
  board_test::Write(0xC001, 0);
  board_test::Write(0xE001, 0);
  for (int n = 10; n < 13; n++) {
    line(n);
    EXPECT_TRUE(board_test::IrqLine()) << "latch 0, line " << n;
    ClearIrq(IrqBoard);
  }

  board_test::Write(0xC000, 3);
  board_test::Write(0xC001, 0);
  line(20);  // reload: 3
  line(21);
  line(22);
  EXPECT_FALSE(board_test::IrqLine());
  line(23);
  EXPECT_TRUE(board_test::IrqLine()) << "counter reached 0";
  board_test::Write(0xE000, 0);
  EXPECT_FALSE(board_test::IrqLine()) << "$E000 acknowledges";

  board_test::Write(0xC001, 0);
  line(127);  // reload: 3
  board_test::Write(0xE001, 0);
  line(128);
  EXPECT_TRUE(board_test::IrqLine()) << "line 128";
  ClearIrq(IrqBoard);
  board_test::Write(0xE000, 0);
  line(128);
  EXPECT_FALSE(board_test::IrqLine()) << "line 128 while disabled";
  CloseGame();
}

}  // namespace
