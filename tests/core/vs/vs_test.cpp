// VS UniSystem games: identification by key, DIP switches and the coin slot as the game reads
// them through 0x4016/0x4017, swapped controllers, the arcade picture units, the protection
// devices, and the VS records among the board's save-state records.
//
// An image cannot be made to have a chosen MD5, so each test loads a plain cartridge and then
// identifies it with the row's key, as the iNES loader does with the image's key.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/input/input.h"
#include "core/loaders/ines.h"
#include "core/loaders/vs_system.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/palette.h"
#include "core/ppu/ppu.h"
#include "core/states/state_registry.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

constexpr uint64_t kDuckHunt = 0x47735d1e5f1205bbull;
constexpr uint64_t kPinball = 0xc5f49d3de7f2e9b8ull;
constexpr uint64_t kSuperSkyKid = 0x78d04c1dd4ec0101ull;
constexpr uint64_t kDrMario = 0xe1af09c477dc0081ull;
constexpr uint64_t kTopGun = 0xf1dea36e6a7b531dull;
constexpr uint64_t kTkoBoxing = 0x6e1ee06171d8ce3aull;
constexpr uint64_t kSuperXevious = 0x2d396247cf58f9faull;

class VsTest : public ::testing::Test {
 protected:
  void Identify(uint64_t key) {
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("smoke.nes")), nullptr);
    mapper = InesMapperNumber;
    mirroring = InesMirroring;
    VsIdentifyGame(uint32_t(key), uint32_t(key >> 32), &mapper, &mirroring);
  }
  void IdentifyAndPower(uint64_t key) {
    Identify(key);
    PowerUpConsole();
  }
  void TearDown() override { CloseGame(); }

  int mapper = 0;
  uint8_t mirroring = 0;
};

uint8_t Read(uint16_t address) { return ReadHandlers[address](address); }
// The DIP and coin bits only: bit 0 is the controller's.
uint8_t Port(uint16_t address) { return uint8_t(Read(address) & 0xFE); }

TEST_F(VsTest, IdentificationSetsUpTheRow) {
  struct Case {
    const char* name;
    uint64_t key;
    int mapper;
    uint8_t mirroring;
    uint8_t palette;
    int32_t port0, port1;
    uint8_t dips;
  } cases[] = {
      {"Duck Hunt", kDuckHunt, 99, 2, 0, PORT_ZAPPER, PORT_NONE, 0},
      {"Pinball", kPinball, 99, 2, 1, PORT_GAMEPAD, PORT_GAMEPAD, 0x01},
      {"Super Sky Kid", kSuperSkyKid, 4, 1, 0, PORT_GAMEPAD, PORT_GAMEPAD, 0x20},
      {"Dr Mario", kDrMario, 1, 0, 3, PORT_GAMEPAD, PORT_GAMEPAD, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Identify(c.key);
    ASSERT_NE(VsCurrentGame(), nullptr);
    EXPECT_STREQ(VsCurrentGame()->name, c.name);
    EXPECT_EQ(CurrentGame->type, GAME_VSUNI);
    EXPECT_EQ(CurrentGame->specialHardware, 3);
    EXPECT_EQ(CurrentGame->expansionDevice, EXP_NONE);
    EXPECT_EQ(mapper, c.mapper);
    EXPECT_EQ(mirroring, c.mirroring);
    EXPECT_EQ(PaletteTableIndex, c.palette);
    EXPECT_EQ(CurrentGame->portDevice[0], c.port0);
    EXPECT_EQ(CurrentGame->portDevice[1], c.port1);
    EXPECT_EQ(VsDipSwitches, c.dips);
    CloseGame();
  }
  // A key that is no VS game's changes nothing.
  Identify(0x0123456789abcdefull);
  EXPECT_EQ(CurrentGame->type, GAME_CART);
  EXPECT_EQ(mapper, 0);
  EXPECT_EQ(VsCurrentGame(), nullptr);
}

TEST_F(VsTest, DipSwitchesAndCoinThroughThePorts) {
  IdentifyAndPower(kPinball);
  // Switches 0-1 on bits 3-4 of 0x4016, switches 2-7 on bits 2-7 of 0x4017.
  EXPECT_EQ(Port(0x4016), 0x08);
  EXPECT_EQ(Port(0x4017), 0x00);
  VsToggleDipSwitch(0);
  VsToggleDipSwitch(1);
  VsToggleDipSwitch(2);
  VsToggleDipSwitch(7);
  EXPECT_EQ(Port(0x4016), 0x10);
  EXPECT_EQ(Port(0x4017), 0x84);
  // Numbers from a movie or netplay outside 0-7 change nothing.
  VsToggleDipSwitch(8);
  VsToggleDipSwitch(-1);
  EXPECT_EQ(VsDipSwitches, 0x86);
  // The operator's settings outlive a soft reset.
  ResetConsole();
  EXPECT_EQ(VsDipSwitches, 0x86);

  // The coin signal lasts six frames, on bit 2 of 0x4016.
  VsInsertCoin();
  EXPECT_EQ(Port(0x4016), 0x14);
  rom_harness::RunFrames(5);
  EXPECT_EQ(Port(0x4016), 0x14);
  rom_harness::RunFrames(1);
  EXPECT_EQ(Port(0x4016), 0x10);
}

TEST_F(VsTest, SwappedControllersKeepSelectAndStart) {
  IdentifyAndPower(kDrMario);
  JoypadBytes[0] = PAD_A | PAD_START;
  JoypadBytes[1] = PAD_B | PAD_SELECT;
  ReadControllers();  // no front-end buffers: the bytes stay, then the swap
  EXPECT_EQ(JoypadBytes[0], PAD_B | PAD_START);
  EXPECT_EQ(JoypadBytes[1], PAD_A | PAD_SELECT);
  CloseGame();

  IdentifyAndPower(kPinball);
  JoypadBytes[0] = PAD_A;
  JoypadBytes[1] = 0;
  ReadControllers();
  EXPECT_EQ(JoypadBytes[0], PAD_A);
  EXPECT_EQ(JoypadBytes[1], 0);
}

TEST_F(VsTest, TopGunPictureUnitSwapsRegistersAndIdentifiesItself) {
  IdentifyAndPower(kTopGun);
  EXPECT_EQ(Read(0x2002) & 0x3F, 0x1B);
  WriteHandlers[0x2000](0x2000, 0x1E);
  EXPECT_EQ(PpuRegisters[1], 0x1E);
  EXPECT_EQ(PpuRegisters[0], 0x00);
  WriteHandlers[0x2001](0x2001, 0x04);
  EXPECT_EQ(PpuRegisters[0], 0x04);
  EXPECT_EQ(PpuRegisters[1], 0x1E);
  CloseGame();

  // An ordinary arcade PPU keeps both.
  IdentifyAndPower(kPinball);
  WriteHandlers[0x2000](0x2000, 0x04);
  EXPECT_EQ(PpuRegisters[0], 0x04);
}

TEST_F(VsTest, ProtectionDevices) {
  IdentifyAndPower(kTkoBoxing);
  Read(0x5E00);
  std::vector<uint8_t> first;
  for (int i = 0; i < 32; i++) first.push_back(Read(0x5E01));
  EXPECT_EQ(Read(0x5E01), first[0]);  // wraps after 32 reads
  EXPECT_EQ(Read(0x5E01), first[1]);
  {
    PeekScope peek;  // the debugger looking does not move the sequence
    EXPECT_EQ(Read(0x5E01), first[2]);
    Read(0x5E00);
  }
  EXPECT_EQ(Read(0x5E01), first[2]);
  Read(0x5E00);
  EXPECT_EQ(Read(0x5E01), first[0]);
  CloseGame();

  IdentifyAndPower(kSuperXevious);
  uint8_t before = Read(0x5678);
  {
    PeekScope peek;
    Read(0x5567);
  }
  EXPECT_EQ(Read(0x5678), before);
  Read(0x5567);
  EXPECT_NE(Read(0x5678), before);
  EXPECT_EQ(Read(0x54FF), 0x05);
}

void CollectTags(const StateVar* table, std::vector<std::string>* tags) {
  for (; table->pointer != nullptr; table++) {
    if (table->size == StateSubTable)
      CollectTags(static_cast<const StateVar*>(table->pointer), tags);
    else if (table->tag != nullptr)
      tags->emplace_back(table->tag, strnlen(table->tag, 4));
  }
}

void ExpectVsRecordsOnce() {
  std::vector<std::string> tags;
  CollectTags(ExStateTable, &tags);
  std::set<std::string> seen;
  for (const std::string& tag : tags) EXPECT_TRUE(seen.insert(tag).second) << tag << " twice";
  for (const char* tag : {"vsdp", "vscn", "vsin"}) EXPECT_EQ(seen.count(tag), 1u) << tag;
}

TEST_F(VsTest, VsRecordsJoinTheBoardsRecords) {
  // Top Gun's board (2) is a new-style one.
  Identify(kTopGun);
  ResetExState(nullptr, nullptr);
  ASSERT_EQ(StartInesBoard(mapper), 1);
  ExpectVsRecordsOnce();
  CloseGame();

  // The old-style power-on with the shared records of those boards.
  Identify(kDuckHunt);
  int32_t loaded = InesMapperNumber;
  InesMapperNumber = mapper;
  PowerUpInesMapper();
  InesMapperNumber = loaded;
  ExpectVsRecordsOnce();
  std::vector<std::string> tags;
  CollectTags(ExStateTable, &tags);
  EXPECT_GT(tags.size(), 10u);  // WRAM, MPBY, MIRR, ... as well
}

TEST_F(VsTest, DipSwitchDisplayOnlyWhileSwitchedOn) {
  SetScanlineRanges(8, 231, 0, 239);  // the drawn-line range places the display
  std::vector<uint8_t> frame(65536, 0x80);
  VsDrawDipSwitches(frame.data());
  EXPECT_EQ(frame, std::vector<uint8_t>(65536, 0x80));
  VsToggleDipDisplay();
  VsDrawDipSwitches(frame.data());
  VsToggleDipDisplay();
  EXPECT_NE(frame, std::vector<uint8_t>(65536, 0x80));
}

}  // namespace
