// The CRC-keyed game databases: the generated tables as a whole (search, end rows, the rows
// checked by hand), synthetic images made to be table rows (header corrections and preferred
// input devices), and the public game that the table lists with a correct header.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/input/input.h"
#include "core/loaders/ines.h"
#include "core/loaders/ines_databases.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

using rom_harness::JoinedLog;

constexpr const char* kReportHead =
    "The iNES header contains incorrect information.  For now, the information will be corrected in RAM.  ";

bool HasBoard(int mapper) {
  if (mapper < 0 || mapper > 255) return false;
  if (MapperInitTable[mapper] != nullptr) return true;
  for (const InesBoardEntry* entry = InesBoardTable; entry->init != nullptr; entry++) {
    if (entry->number == mapper) return true;
  }
  return false;
}

std::set<int> HeaderMirroringMappers() {
  std::ifstream in(std::string(ZELVAR_SOURCE_DIR) + "/core/loaders/gamedb/header_mirroring_mappers.txt");
  std::set<int> mappers;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t") != std::string::npos) mappers.insert(std::stoi(line));
  }
  return mappers;
}

TEST(GameDatabase, InputRowsAreFoundByCrcAndEndWithTheEndRow) {
  const InesInputRow* row = InesInputTable;
  for (; row->port0 >= 0 || row->port1 >= 0 || row->expansion >= 0; row++) {
    ASSERT_EQ(FindInesInputRow(row->crc32), row) << std::hex << row->crc32;
    if (row != InesInputTable) {
      EXPECT_LT(row[-1].crc32, row->crc32);
    }
    const InesInputRow* above = FindInesInputRow(row->crc32 + 1);
    EXPECT_TRUE(above == nullptr || above == row + 1);
  }
  EXPECT_EQ(row->crc32, 0u);
  EXPECT_EQ(row->port0, -1);
  EXPECT_EQ(row->port1, -1);
  EXPECT_EQ(row->expansion, -1);
  EXPECT_GT(row - InesInputTable, 300);  // the public table's rows are there, not just a few
  EXPECT_EQ(FindInesInputRow(InesInputTable[0].crc32 - 1), nullptr);
}

// Every row names a board Zelvar has, and sets mirroring only on a board whose mirroring
// follows the header (the list the generator read; HeaderMirroringBoards checks the list).
TEST(GameDatabase, HeaderFixRowsAreFoundByCrcAndNameBoardsZelvarHas) {
  const std::set<int> fromHeader = HeaderMirroringMappers();
  ASSERT_FALSE(fromHeader.empty());
  const InesHeaderFixRow* row = InesHeaderFixTable;
  for (; row->mapper >= 0 || row->mirroring >= 0; row++) {
    SCOPED_TRACE(testing::Message() << std::hex << row->crc32);
    ASSERT_EQ(FindInesHeaderFix(row->crc32), row);
    if (row != InesHeaderFixTable) {
      EXPECT_LT(row[-1].crc32, row->crc32);
    }
    const InesHeaderFixRow* above = FindInesHeaderFix(row->crc32 + 1);
    EXPECT_TRUE(above == nullptr || above == row + 1);
    EXPECT_TRUE(HasBoard(row->mapper & 0xFF));
    if (row->mirroring >= 0) {
      EXPECT_TRUE(fromHeader.count(row->mapper & 0xFF));
      EXPECT_LE(row->mirroring, 2);
    }
  }
  EXPECT_EQ(row->crc32, 0u);
  EXPECT_EQ(row->mapper, -1);
  EXPECT_EQ(row->mirroring, -1);
  EXPECT_GT(row - InesHeaderFixTable, 8000);
}

TEST(GameDatabase, RowsCheckedByHandWinOverTheTable) {
  const struct {
    uint32_t crc32;
    int32_t port0, port1, expansion;
  } kInputs[] = {
      {0x3a1694f9, -1, -1, EXP_4PLAYER},
      {0x48ca0ee1, -1, -1, EXP_BARCODEWORLD},
      {0x47232739, -1, -1, EXP_TOPRIDER},
  };
  for (const auto& want : kInputs) {
    const InesInputRow* row = FindInesInputRow(want.crc32);
    ASSERT_NE(row, nullptr) << std::hex << want.crc32;
    EXPECT_EQ(row->port0, want.port0);
    EXPECT_EQ(row->port1, want.port1);
    EXPECT_EQ(row->expansion, want.expansion);
  }
  // The table says mapper 51 with 8 KB of CHR; the dump has CHR RAM only.
  const InesHeaderFixRow* fix = FindInesHeaderFix(0xa912b064);
  ASSERT_NE(fix, nullptr);
  EXPECT_EQ(fix->mapper, 0x833);
  EXPECT_EQ(fix->mirroring, -1);
}

// An image of 16 KB PRG and 8 KB CHR whose CRC-32 is crc32, under the given header bits.
std::string ImageOfRow(uint32_t crc32, int mapper, uint8_t mirroringBits) {
  std::vector<uint8_t> body(16384 + 8192, 0x4C);
  rom_harness::ForceCrc32(body, crc32);
  return rom_harness::WriteTempFile(
      "row.nes", {rom_harness::MakeInesHeader(1, 1, uint8_t(((mapper & 15) << 4) | mirroringBits),
                                              uint8_t(mapper & 0xF0)),
                  body});
}

constexpr uint8_t kVertical = 1, kFourScreen = 8;

TEST(GameDatabase, ImagesOfTableRowsLoadCorrected) {
  const struct {
    const char* name;
    uint32_t crc32;
    int headerMapper;
    uint8_t headerMirroring;
    int mapper, mirroring;
    const char* report;  // after the report's head; "" = nothing printed
  } kCases[] = {
      // Table: mapper 0, vertical. NROM takes its mirroring from the header.
      {"wrong mapper and mirroring", 0x011537CA, 3, 0, 0, 1,
       "The mapper number should be set to 0.  Mirroring should be set to \"Vertical\".  \n"},
      {"correct header", 0x011537CA, 0, kVertical, 0, 1, ""},
      // Table: mapper 1. MMC1 sets its own mirroring: the header's is kept.
      {"mapper only on a board that mirrors itself", 0x000B7B60, 4, kVertical, 1, 1,
       "The mapper number should be set to 1.  \n"},
      // Table: mapper 206, four-screen.
      {"four-screen added", 0x21A653C7, 206, 0, 206, 2, "Mirroring should be set to \"Four-screen\".  \n"},
      // Table: mapper 2, horizontal.
      {"four-screen removed", 0x01461C7F, 2, kFourScreen, 2, 0,
       "Mirroring should be set to \"Horizontal\".  \n"},
  };
  const std::set<int> fromHeader = HeaderMirroringMappers();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(rom_harness::Load(ImageOfRow(c.crc32, c.headerMapper, c.headerMirroring)), nullptr);
    ASSERT_EQ(InesCrc32, c.crc32);
    EXPECT_EQ(InesMapperNumber, c.mapper);
    EXPECT_EQ(InesMirroring, c.mirroring);
    EXPECT_EQ(InesCartridge.mirroring, c.mirroring);
    if (fromHeader.count(c.mapper)) {  // the picture unit sees the corrected nametables
      if (c.mirroring == 2) {
        EXPECT_EQ(NametablePages[2], GameMemBlock + 0xC000);
      } else {
        EXPECT_EQ(NametablePages[1], NametableRam + 1024 * c.mirroring);
      }
    }
    const std::string log = JoinedLog();
    if (*c.report == '\0') {
      EXPECT_EQ(log.find("incorrect information"), std::string::npos) << log;
    } else {
      EXPECT_NE(log.find(std::string(kReportHead) + c.report), std::string::npos) << log;
    }
  }
  CloseGame();
}

TEST(GameDatabase, ImagesOfTableRowsGetTheirInputDevices) {
  const struct {
    const char* name;
    uint32_t crc32;
    int mapper;  // the table's: the header is correct
    uint8_t mirroring;
    int32_t port0, port1, expansion;
  } kCases[] = {
      {"light gun", 0x04A6B46D, 0, kVertical, -1, PORT_ZAPPER, EXP_NONE},
      {"power pad side B", 0x0DA28A50, 3, 0, PORT_GAMEPAD, PORT_POWERPADB, -1},
      {"paddle in port 2", 0x0F92E654, 3, 0, -1, PORT_ARKANOID, -1},
      {"standard controllers: no row", 0x011537CA, 0, kVertical, -1, -1, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    GameDescription* game = rom_harness::Load(ImageOfRow(c.crc32, c.mapper, c.mirroring));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->portDevice[0], c.port0);
    EXPECT_EQ(game->portDevice[1], c.port1);
    EXPECT_EQ(game->expansionDevice, c.expansion);
    EXPECT_EQ(JoinedLog().find("incorrect information"), std::string::npos) << JoinedLog();
  }
  CloseGame();
}

// The table lists this game with the header it has: it loads as it always did.
TEST(GameDatabase, PublicGameWithACorrectHeaderLoadsSilently) {
  ZELVAR_PUBLIC_ROM(path, "games/BladeBuster.nes");
  GameDescription* game = rom_harness::Load(path);
  ASSERT_NE(game, nullptr);
  EXPECT_NE(FindInesHeaderFix(InesCrc32), nullptr);
  EXPECT_EQ(InesCrc32, 0x3f9524ecu);
  EXPECT_EQ(InesMapperNumber, 4);
  EXPECT_EQ(InesMirroring, 0);
  EXPECT_EQ(game->portDevice[0], -1);
  EXPECT_EQ(game->portDevice[1], -1);
  EXPECT_EQ(game->expansionDevice, -1);
  EXPECT_EQ(JoinedLog().find("incorrect information"), std::string::npos) << JoinedLog();
  CloseGame();
}

// Whether a board ever moves the nametables away from the header's mirroring: the image is
// loaded with the given header mirroring; then every address from 0x4020 up is read, written
// with a set of values, and the console is reset and the same done again.
bool BoardMovesMirroring(int mapper, uint8_t mirroringBits) {
  static const int kBanks[2][4] = {{0, 0, 1, 1}, {0, 1, 0, 1}};
  auto followsHeader = [&] {
    for (int i = 0; i < 4; i++) {
      if (NametablePages[i] != NametableRam + kBanks[mirroringBits][i] * 1024) return false;
    }
    return true;
  };
  std::string path = rom_harness::WriteTempFile(
      "probe.nes",
      {rom_harness::MakeInesHeader(16, 16, uint8_t(((mapper & 15) << 4) | mirroringBits),
                                   uint8_t(mapper & 0xF0)),
       rom_harness::NumberedBanks(16 * 16384, 8192), rom_harness::NumberedBanks(16 * 8192, 1024)});
  if (rom_harness::Load(path) == nullptr) return true;
  for (int round = 0; round < 2; round++) {
    if (round == 1) {
      ResetConsole();
      rom_harness::RunFrames(1);
    }
    if (!followsHeader()) return true;
    for (uint32_t a = 0x4020; a <= 0xFFFF; a++) {
      ReadHandlers[a](a);
      if (!followsHeader()) return true;
    }
    for (int v :
         {0x00, 0xFF, 0x01, 0x80, 0x55, 0xAA, 0x10, 0x08, 0x40, 0x20, 0x04, 0x02, 0x03, 0x0C, 0x30, 0xC0}) {
      for (uint32_t a = 0x4020; a <= 0xFFFF; a++) {
        WriteHandlers[a](a, uint8_t(v));
        if (!followsHeader()) return true;
      }
    }
    rom_harness::RunFrames(1);
  }
  return !followsHeader();
}

// The generator gives the dump's mirroring only to the listed boards: the list must name
// exactly the boards of the tables whose mirroring follows the header whatever the game does.
TEST(HeaderMirroringBoards, ListNamesExactlyTheBoardsThatNeverMoveTheMirroring) {
  std::set<int> probed;
  for (int mapper = 0; mapper < 256; mapper++) {
    if (HasBoard(mapper) && !BoardMovesMirroring(mapper, 0) && !BoardMovesMirroring(mapper, kVertical)) {
      probed.insert(mapper);
    }
  }
  CloseGame();
  const std::set<int> listed = HeaderMirroringMappers();
  for (int mapper : listed)
    EXPECT_TRUE(probed.count(mapper)) << "mapper " << mapper << " moves its mirroring";
  for (int mapper : probed) EXPECT_TRUE(listed.count(mapper)) << "mapper " << mapper << " follows the header";
}

}  // namespace
