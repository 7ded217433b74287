// Old-style board interface: the power-on's record order, the recording setters, and the
// restore of banks and mirroring after a state load.
#include "core/cartridge/board_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/state_registry.h"
#include "support/rom_harness.h"

namespace {

using rom_harness::MakeInesHeader;
using rom_harness::NumberedBanks;
using rom_harness::WriteTempFile;

std::vector<std::string> Tags() {
  std::vector<std::string> tags;
  for (int i = 0; i < SFMDATA_SIZE && ExStateTable[i].pointer != nullptr; i++) {
    tags.emplace_back(ExStateTable[i].tag != nullptr ? ExStateTable[i].tag : "(table)");
  }
  return tags;
}

// iNES 63: a number no table has, so the image runs on the bare old-style power-on (with
// "not supported" reported).
constexpr int kNoBoard = 63;

// Loads a synthetic image of kNoBoard, which runs on the old-style power-on.
void LoadOldStyle(uint8_t prgUnits, uint8_t chrUnits, uint8_t flags6 = 0) {
  std::string path = WriteTempFile(
      "old.nes", {MakeInesHeader(prgUnits, chrUnits, uint8_t(((kNoBoard & 15) << 4) | flags6), uint8_t(kNoBoard & 0xF0)),
                  NumberedBanks(prgUnits * 16384u, 8192), NumberedBanks(chrUnits * 8192u, 1024)});
  ASSERT_NE(rom_harness::Load(path), nullptr);
  ASSERT_EQ(InesMapperNumber, kNoBoard);
}

std::vector<std::string> Full(std::vector<std::string> head) {
  for (const char* t : {"MPBY", "MIRR", "IRQC", "IQL1", "IRQA", "PBL", "CBL0", "CBL1", "CBL2", "CBL3", "CBL4",
                        "CBL5", "CBL6", "CBL7"}) {
    head.emplace_back(t);
  }
  return head;
}

TEST(OldStylePowerUp, RecordOrderByMapperChrAndFourScreen) {
  const struct {
    int mapper;
    bool chrRom, fourScreen;
    std::vector<std::string> tags;
  } kCases[] = {
      {0, true, false, {"WRAM"}},
      {0, false, true, {"WRAM", "CHRR", "EXNR"}},
      {6, true, false, Full({"WRAM", "MEXR", "CHRR"})},
      {13, false, false, {"WRAM"}},
      {96, false, true, {"WRAM", "MEXR", "EXNR"}},
      {96, true, false, {"WRAM", "MEXR"}},
      {kNoBoard, true, false, Full({"WRAM"})},
      {kNoBoard, false, true, Full({"WRAM", "CHRR", "EXNR"})},
  };
  LoadOldStyle(2, 1);
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mapper " << c.mapper << " chr " << c.chrRom << " 4s "
                                    << c.fourScreen);
    InesMapperNumber = c.mapper;
    InesChrRomSize8k = c.chrRom ? 1 : 0;
    InesHeaderBytes.flags6 = c.fourScreen ? 0x08 : 0x00;
    InesMirroring = c.fourScreen ? 2 : 0;  // what the loader makes of the header bit
    // Power cycles rebuild the records instead of adding to them. A board's own records
    // follow the common ones.
    std::vector<std::string> first;
    for (int cycle = 0; cycle < 3; cycle++) {
      PowerUpInesMapper();
      std::vector<std::string> tags = Tags();
      ASSERT_GE(tags.size(), c.tags.size());
      EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.begin() + long(c.tags.size())), c.tags);
      if (cycle == 0) first = tags;
      EXPECT_EQ(tags, first);
    }
    // iNES 96's board restores from its own latch; the others through the recorded banks.
    if (c.mapper != 96) {
      EXPECT_EQ(StateRestoreHook, RestoreInesBanks);
    }
  }
  CloseGame();
}

TEST(OldStylePowerUp, DefaultMappingAndUnsupportedReport) {
  LoadOldStyle(4, 2);
  EXPECT_NE(rom_harness::JoinedLog().find("iNES mapper #63 is not supported at all."), std::string::npos);
  EXPECT_EQ(rom_harness::Peek(0x8000), 0);  // 8 KB banks 0,1 then 6,7 (the last 16 KB)
  EXPECT_EQ(rom_harness::Peek(0xA000), 1);
  EXPECT_EQ(rom_harness::Peek(0xC000), 6);
  EXPECT_EQ(rom_harness::Peek(0xE000), 7);
  EXPECT_EQ(std::vector<uint8_t>(InesPrgBanks, InesPrgBanks + 4), (std::vector<uint8_t>{0, 1, 254, 255}));
  for (int p = 0; p < 8; p++) EXPECT_EQ(ChrPages[p][p * 1024], p);
  // Work RAM at 0x6000.
  WriteHandlers[0x6123](0x6123, 0x77);
  EXPECT_EQ(GameMemBlock[0x123], 0x77);
  EXPECT_EQ(rom_harness::Peek(0x6123), 0x77);
  CloseGame();
}

TEST(OldStyleSetters, RecordWhatTheyMap) {
  LoadOldStyle(8, 4);  // 16 x 8 KB PRG, 32 x 1 KB CHR
  SetInesPrgBank8k(0xA000, 5);
  SetInesPrgBank16k(0xC000, 3);
  EXPECT_EQ(std::vector<uint8_t>(InesPrgBanks, InesPrgBanks + 4), (std::vector<uint8_t>{0, 5, 6, 7}));
  EXPECT_EQ(rom_harness::Peek(0xA000), 5);
  EXPECT_EQ(rom_harness::Peek(0xE000), 7);
  SetInesPrgBank32k(2);
  EXPECT_EQ(std::vector<uint8_t>(InesPrgBanks, InesPrgBanks + 4), (std::vector<uint8_t>{8, 9, 10, 11}));
  SetInesChrBank8k(1);
  SetInesChrBank4k(0x1000, 5);
  SetInesChrBank2k(0x0800, 3);
  SetInesChrBank1k(0x0400, 30);
  const uint16_t kExpected[8] = {8, 30, 6, 7, 20, 21, 22, 23};
  for (int p = 0; p < 8; p++) {
    EXPECT_EQ(InesChrBanks[p], kExpected[p]) << p;
    EXPECT_EQ(ChrPages[p][p * 1024], kExpected[p]) << p;
  }
  SetInesSingleScreen(5);
  EXPECT_EQ(InesMirroring, 0x11);
  EXPECT_EQ(NametablePages[0], NametableRam + 1024);
  SetInesMirroringInverted(1);
  EXPECT_EQ(InesMirroring, 0);
  EXPECT_EQ(NametablePages[1], NametableRam);
  EXPECT_EQ(NametablePages[2], NametableRam + 1024);
  CloseGame();
}

TEST(OldStyleSetters, FourScreenIgnoresMirroringChanges) {
  LoadOldStyle(2, 1, 0x08);
  ASSERT_EQ(InesMirroring, 2);
  uint8_t* pages[4] = {NametablePages[0], NametablePages[1], NametablePages[2], NametablePages[3]};
  SetInesMirroring(1);
  SetInesSingleScreen(0);
  SetInesMirroringInverted(0);
  EXPECT_EQ(InesMirroring, 2);
  for (int i = 0; i < 4; i++) EXPECT_EQ(NametablePages[i], pages[i]);
  RestoreInesBanks(0);
  for (int i = 0; i < 4; i++) EXPECT_EQ(NametablePages[i], pages[i]);
  CloseGame();
}

TEST(OldStyleSetters, ChrRamPagesPointIntoTheWorkBlock) {
  LoadOldStyle(2, 0);
  SetInesChrRamBank1k(0x1400, 13);  // 13 AND 7 = 5
  EXPECT_EQ(InesChrBanks[5], 5);
  EXPECT_EQ(&ChrPages[5][0x1400], GameMemBlock + 0xA000 + 5 * 1024);
  EXPECT_TRUE(ChrPageIsRam & (1 << 5));
  CloseGame();
}

// A state load writes the recorded banks and mirroring back; values from the file are
// masked to the chips.
TEST(RestoreInesBanks, RemapsBanksAndMirroringFromTheRecords) {
  LoadOldStyle(4, 2);  // 8 x 8 KB PRG, 16 x 1 KB CHR
  SetInesSingleScreen(1);
  SetMirroring(MirrorVertical);  // what the moment of the load shows
  InesPrgBanks[0] = 3;
  InesPrgBanks[1] = 0xFA;                                                 // masked: 0xFA AND 7 = 2
  for (int i = 0; i < 8; i++) InesChrBanks[i] = uint16_t(0x100 + i + 8);  // AND 15
  StateRestoreHook(3);
  EXPECT_EQ(rom_harness::Peek(0x8000), 3);
  EXPECT_EQ(rom_harness::Peek(0xA000), 2);
  for (int p = 0; p < 8; p++) EXPECT_EQ(ChrPages[p][p * 1024], p + 8);
  for (int i = 0; i < 4; i++) EXPECT_EQ(NametablePages[i], NametableRam + 1024);

  InesMirroring = 1;
  StateRestoreHook(3);
  EXPECT_EQ(NametablePages[1], NametableRam + 1024);
  EXPECT_EQ(NametablePages[2], NametableRam);
  CloseGame();
}

// The old-style hooks do not outlive their game.
TEST(OldStyleHooks, ClearedByTheNextLoad) {
  LoadOldStyle(2, 1);
  static int resets = 0;
  InesResetHook = [] { resets++; };
  std::string path =
      WriteTempFile("nrom.nes", {MakeInesHeader(1, 1, 0, 0), NumberedBanks(16384 + 8192, 8192)});
  ASSERT_NE(rom_harness::Load(path), nullptr);
  ResetConsole();
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(InesResetHook, nullptr);
  CloseGame();
}

}  // namespace
