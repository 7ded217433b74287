// Loading and viewing helpers of the board tests.
#include "support/board_test.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/save_state.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace board_test {
namespace {

// Builds synthetic cartridges, starts them through the iNES loader or directly from a board's init
// function, and reads back what is mapped from the marker bytes in the banks. StartUnif fills the
// vectors and UnifInfo declared here and hands the core pointers into the vectors, so they live at
// file scope rather than in the function. UnifRunning tells Stop whether to take such a board down
// by hand or to call CloseGame. Both starters call Stop first, so boards can be started one after
// another.
std::vector<uint8_t> UnifPrg, UnifPrg1, UnifChr, UnifChrRam;
CartridgeInfo UnifInfo{};
bool UnifRunning = false;

// NumberedBanks stores just the low 8 bits of the number, so byte 1 of each bank is overwritten
// with the high bits. Bank 300 (0x12C) starts with 2C 01, which ChrBanks joins back to 300. The
// size must be a multiple of 1024; 0 gives an empty vector.
std::vector<uint8_t> NumberedChr(uint32_t size) {
  std::vector<uint8_t> chr = rom_harness::NumberedBanks(size, 1024);
  for (uint32_t bank = 0; bank * 1024 < size; bank++) chr[bank * 1024 + 1] = uint8_t(bank >> 8);
  return chr;
}

bool HasNewStyleEntry(int number) {
  for (const InesBoardEntry* e = InesBoardTable; e->init != nullptr; e++) {
    if (e->number == number) return true;
  }
  return false;
}

// Two names that differ only in punctuation would get the same label. The cast matters because
// isalnum is undefined for negative char values.
std::string TestName(std::string text) {
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

}  // namespace

void PrintTo(const BoardRow& row, std::ostream* os) { *os << row.label; }

std::vector<BoardRow> EveryBoardRow() {
  std::vector<BoardRow> rows;
  for (const InesBoardEntry* e = InesBoardTable; e->init != nullptr; e++) {
    rows.push_back({Table::Ines, e->number, nullptr, nullptr, "iNES_" + std::to_string(e->number)});
  }
  // A number with a new-style entry never reaches its old-style init.
  for (int m = 0; m < 256; m++) {
    if (MapperInitTable[m] != nullptr && !HasNewStyleEntry(m)) {
      rows.push_back({Table::OldStyle, m, nullptr, nullptr, "OldStyle_" + std::to_string(m)});
    }
  }
  for (const UnifBoardEntry* e = UnifBoardTable; e->name != nullptr; e++) {
    rows.push_back({Table::Unif, 0, e->name, e->init, "UNIF_" + TestName(e->name)});
  }
  return rows;
}

// Each call draws twice from the generator, so another draw here would change every later write of
// a seeded test. The masks turn $51C5 into $5105 (case 1) and $B7A2 into $B002 (case 2).
uint16_t RegisterAddress(Random& r) {
  uint32_t a = 0x4020 + r.Next() % (0x10000 - 0x4020);
  switch (r.Next() % 3) {
    case 1:
      a &= 0xFF3F;
      break;
    case 2:
      a &= 0xF00F;
      break;
    default:
      break;
  }
  // A mask can push the address below the range: $4567 & $F00F is $4007, which becomes $4020.
  return uint16_t(a < 0x4020 ? 0x4020 : a);
}

void LoadInes(int mapper, uint32_t prgKb, uint32_t chrKb, uint8_t flags6) {
  Stop();
  // The header counts PRG in 16 KB and CHR in 8 KB units, so sizes must be multiples of these. The
  // mapper number is split into nibbles: 69 (0x45) puts 0x50 in byte 6 and 0x40 in byte 7, which
  // leaves room for 0-255.
  std::vector<uint8_t> header =
      rom_harness::MakeInesHeader(uint8_t(prgKb / 16), uint8_t(chrKb / 8),
                                  uint8_t(((mapper & 15) << 4) | flags6), uint8_t(mapper & 0xF0));
  std::string path = rom_harness::WriteTempFile(
      "boardtest.nes", {header, rom_harness::NumberedBanks(prgKb * 1024, 8192), NumberedChr(chrKb * 1024)});
  // A failed ASSERT leaves just this helper, not the calling test, which goes on unless it checks
  // for a fatal failure itself.
  ASSERT_NE(rom_harness::Load(path), nullptr) << rom_harness::JoinedLog();
  ASSERT_EQ(rom_harness::JoinedLog().find("not supported"), std::string::npos) << mapper;
  // A board interrupt left over from loading must not be taken by IrqLine for one the test caused.
  ClearIrq(IrqBoard);
}

void StartUnif(BoardInit init, uint32_t prgKb, uint32_t chrKb, uint32_t prg1Kb) {
  Stop();
  ASSERT_TRUE(rom_harness::EnsureCore());
  CloseGame();
  UnmapAllPages();
  ResetExState(nullptr, nullptr);
  ClearBoardHooks();
  ChrRamBuffer = nullptr;
  UnifPrg = rom_harness::NumberedBanks(prgKb * 1024, 8192);
  RegisterPrgChip(0, UnifPrg.data(), prgKb * 1024, 0);
  if (prg1Kb != 0) {
    UnifPrg1 = rom_harness::NumberedBanks(prg1Kb * 1024, 8192);
    // Bit 7 tells the chips apart: bank 5 of chip 1 reads 0x85. This holds while chip 0 has at
    // most 128 banks (1024 KB).
    for (uint8_t& b : UnifPrg1) b = uint8_t(b | 0x80);
    RegisterPrgChip(1, UnifPrg1.data(), prg1Kb * 1024, 0);
  }
  if (chrKb != 0) {
    UnifChr = NumberedChr(chrKb * 1024);
    RegisterChrChip(0, UnifChr.data(), chrKb * 1024, 0);
  } else {
    UnifChrRam.assign(8192, 0);
    RegisterChrChip(0, UnifChrRam.data(), 8192, 1);
    AddExState(UnifChrRam.data(), 8192, 0, "CHRR");
    ChrRamBuffer = UnifChrRam.data();
  }
  SetupMirroring(MirrorHorizontal, 0, nullptr);
  // Starting from an empty record keeps the handlers that init does not set null, which the power
  // check below and the close check in Stop rely on.
  UnifInfo = CartridgeInfo{};
  init(&UnifInfo);
  ASSERT_NE(UnifInfo.power, nullptr);
  UnifRunning = true;
  // Comes before power, so that handlers installed by power are not wiped.
  ResetHandlerTables();
  UnifInfo.power();
  ClearIrq(IrqBoard);
}

CartridgeInfo* UnifCartridge() { return &UnifInfo; }

void Stop() {
  if (UnifRunning) {
    // close is optional and has to run before the record that holds it is cleared.
    if (UnifInfo.close != nullptr) UnifInfo.close();
    UnifInfo = CartridgeInfo{};
    UnifRunning = false;
    ChrRamBuffer = nullptr;
    ResetExState(nullptr, nullptr);
    ClearBoardHooks();
    UnmapAllPages();
  } else if (rom_harness::EnsureCore()) {
    CloseGame();
  }
}

uint8_t Peek(uint16_t address) { return rom_harness::Peek(address); }

std::vector<int> PrgBanks() { return {Peek(0x8000), Peek(0xA000), Peek(0xC000), Peek(0xE000)}; }

std::vector<int> ChrBanks() {
  std::vector<int> banks;
  for (int page = 0; page < 8; page++) {
    // The page pointers are offset so that the whole pattern address indexes them; the first byte
    // of page 3 is therefore at ChrPages[3] + 0xC00.
    const uint8_t* p = ChrPages[page] + page * 1024;
    banks.push_back(p[0] | (p[1] << 8));
  }
  return banks;
}

char Mirroring() {
  auto bank = [](int i) {
    // 0 and 1 are the two 1 KB halves of NametableRam; 9 stands for memory anywhere else.
    return NametablePages[i] == NametableRam ? 0 : (NametablePages[i] == NametableRam + 1024 ? 1 : 9);
  };
  int b[4] = {bank(0), bank(1), bank(2), bank(3)};
  if (b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 1) return 'H';
  if (b[0] == 0 && b[1] == 1 && b[2] == 0 && b[3] == 1) return 'V';
  // Without the b[0] < 2 test, four pages outside NametableRam (9, 9, 9, 9) would be reported as
  // '1'.
  if (b[0] == b[1] && b[1] == b[2] && b[2] == b[3] && b[0] < 2) return b[0] ? '1' : '0';
  return '?';
}

bool IrqLine() { return (Cpu.interruptRequests & IrqBoard) != 0; }

std::vector<std::string> ExtraTags() {
  std::vector<std::string> tags;
  for (int i = 0; i < SFMDATA_SIZE && ExStateTable[i].pointer != nullptr; i++) {
    if (ExStateTable[i].size == StateSubTable || ExStateTable[i].tag == nullptr) continue;
    // strnlen reads at most four bytes, so a tag needs no terminating zero.
    tags.emplace_back(ExStateTable[i].tag, strnlen(ExStateTable[i].tag, 4));
  }
  return tags;
}

void FillStateTable(const StateVar* table, uint8_t value) {
  for (; table->pointer != nullptr; table++) {
    // The pointer of such a record leads to another table, not to data, so it is followed and
    // never written over.
    if (table->size == StateSubTable) {
      FillStateTable(static_cast<const StateVar*>(table->pointer), value);
    } else {
      // The size field also carries the StateMultiByte flag, which must be masked off to get the
      // byte count.
      std::memset(table->pointer, value, table->size & ~StateMultiByte);
    }
  }
}

bool SaveAndLoadAfterPowerUp() {
  FILE* file = std::tmpfile();
  if (file == nullptr) return false;
  bool ok = SaveStateFile(file) == 1;
  // Powering up between the save and the load means that the saved state has to come from the
  // file, not from what was still in memory.
  PowerUpConsole();
  std::rewind(file);
  ok = ok && LoadStateFile(file, STATE_LOAD_PLAIN) == 1;
  std::fclose(file);
  return ok;
}

void ExpectSwitchPartWayThroughLine100(const std::string& fixture) {
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath(fixture)), nullptr) << rom_harness::JoinedLog();
  rom_harness::RunFrames(8);
  const uint8_t* picture = rom_harness::LastFrame();
  ASSERT_NE(picture, nullptr);
  constexpr int kPixels = rom_harness::kFrameWidth * rom_harness::kFrameHeight;
  int first = 0;  // the first pixel of colour 2
  while (first < kPixels && picture[first] == 0x96) first++;
  for (int i = first; i < kPixels; i++) {
    ASSERT_EQ(picture[i], 0xAA) << "pixel " << i % rom_harness::kFrameWidth << ","
                                << i / rom_harness::kFrameWidth;
  }
  EXPECT_EQ(first / rom_harness::kFrameWidth, 100);
  EXPECT_GE(first % rom_harness::kFrameWidth, 32);
  EXPECT_LE(first % rom_harness::kFrameWidth, 224);
}

}  // namespace board_test
