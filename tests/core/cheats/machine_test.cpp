// Cheats in the running machine: RAM-write cheats every frame, read substitutes installed
// last at power-on over the cartridge's handlers.
#include "core/cheats/cheats_fixture.h"

namespace {

using cheat_test::CheatFilePath;
using cheat_test::CheatTest;
using cheat_test::WriteText;

TEST_F(CheatTest, RamWriteCheatIsStoredBeforeEveryFrame) {
  ASSERT_NE(LoadFixtureGame(), nullptr);
  rom_harness::RunFrames(4);  // the game has turned NMI on
  uint8_t start = RAM[0x0302];
  ASSERT_EQ(AddCheat("frames", 0x0300, 1, -1, 0), 1);
  rom_harness::RunFrames(10);
  EXPECT_EQ(uint8_t(RAM[0x0302] - start), 10);  // the NMI saw it in each frame and cleared it

  ASSERT_EQ(ToggleCheat(0), 0);
  ASSERT_EQ(AddCheat("mirror", 0x0B00, 1, -1, 0), 1);  // 0x0800 up is not registered
  start = RAM[0x0302];
  rom_harness::RunFrames(5);
  EXPECT_EQ(RAM[0x0302], start);
}

TEST_F(CheatTest, SubstitutesFromTheFileStandOverTheCartridgeAfterEveryPowerOn) {
  ASSERT_TRUE(WriteText(CheatFilePath(),
                        "S9000:5a:plain\n"
                        "SC9001:66:22:compare matches\n"
                        "SC9002:77:99:compare differs\n"));
  ASSERT_NE(LoadFixtureGame(), nullptr);
  for (int cycle = 0; cycle < 2; cycle++) {
    SCOPED_TRACE(cycle ? "after a power cycle" : "after load");
    EXPECT_EQ(SubstituteCheatCount, 3);
    EXPECT_EQ(QueryReadHandler(0x9000), ReadSubstituteCheat);
    EXPECT_EQ(SubstituteCheats[0].savedHandler, QueryReadHandler(0x9003));  // the cartridge's
    rom_harness::RunFrames(6);  // past the game's two waits for vertical blank
    EXPECT_EQ(RAM[0x0310], 0x5A);
    EXPECT_EQ(RAM[0x0311], 0x66);
    EXPECT_EQ(RAM[0x0312], 0x33);
    EXPECT_EQ(RAM[0x0313], 0x44);
    EXPECT_EQ(rom_harness::Peek(0x9001), 0x66);
    PowerUpConsole();
  }
}

}  // namespace
