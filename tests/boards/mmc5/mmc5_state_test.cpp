// States: the board's registers, ExRAM and WRAM round trip through the state file, and a
// crafted state with every record (the board's sub-table included) filled with 0xFF is cut
// before use: run under the sanitizers, the restore, register writes, reads of every window,
// rendered frames and the sound renderers find any value that indexes or shifts uncut.
#include <gtest/gtest.h>

#include "boards/mmc5/mmc5.h"
#include "boards/mmc5/mmc5_sound.h"
#include "core/apu/sound.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"
#include "mmc5_support.h"
#include "support/board_test.h"
#include "support/test_roms.h"

namespace {

using mmc5_test::Peek;
using mmc5_test::Write;

TEST(Mmc5State, RegistersExRamAndWramRoundTrip) {
  mmc5_test::LoadMapper5();
  Write(0x5102, 2);
  Write(0x5103, 1);
  Write(0x5100, 3);
  Write(0x5114, 0x85);
  Write(0x5115, 0x01);  // RAM page 1 at $A000
  Write(0x5101, 3);
  Write(0x5123, 9);
  Write(0x512A, 33);  // set B last
  Write(0x5105, 0x9C);
  Write(0x5106, 0x44);
  Write(0x5200, 0xC5);
  Write(0x5201, 0x28);
  Write(0x5202, 0x7F);
  Write(0x5C10, 0x66);
  Write(0xA010, 0x99);
  ASSERT_TRUE(board_test::SaveAndLoadAfterPowerUp());
  EXPECT_EQ(Peek(0x8000), 5);
  EXPECT_EQ(Peek(0xA010), 0x99);
  EXPECT_EQ(ChrPages[2][2 * 1024], 33);  // set B was written last
  EXPECT_EQ(Mmc5SpritePages[3][3 * 1024], 9);
  EXPECT_EQ(Mmc5FillBuffer[0], 0x44);
  EXPECT_EQ(NametablePages[1], Mmc5FillBuffer);
  EXPECT_EQ(NametablePages[2], NametableRam + 0x400);
  EXPECT_EQ(Mmc5SplitMode, 0xC5);
  EXPECT_EQ(Mmc5SplitScroll, 5);
  EXPECT_EQ(Mmc5SplitPage, 0x3F);
  EXPECT_EQ(Peek(0x5C10), 0x66);
  CloseGame();
}

TEST(Mmc5State, CraftedRecordsAreCutBeforeUse) {
  int32_t rate = CoreSettings.soundRate, quality = CoreSettings.soundQuality;
  for (int q : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "quality " << q);
    CoreSettings.soundQuality = q;
    SetSoundRate(44100);
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("mmc5_split.nes")), nullptr);
    rom_harness::RunFrames(3);
    board_test::FillStateTable(ExStateTable, 0xFF);
    ASSERT_TRUE(board_test::SaveAndLoadAfterPowerUp());
    EXPECT_EQ(Mmc5ExRamMode, 3);
    EXPECT_LE(Mmc5SplitScroll, 0x1F);
    EXPECT_LE(Mmc5SplitPage, 0x3F);
    // Reads of every window, register writes, sound and whole frames: the sanitizers watch.
    for (uint32_t a = 0x5000; a <= 0xFFFF; a += 0x155) (void)Peek(uint16_t(a));
    CpuTimestamp = 200;
    for (uint16_t a : {0x5000, 0x5002, 0x5003, 0x5004, 0x5006, 0x5007, 0x5010, 0x5011, 0x5015})
      Write(a, 0xFF);
    CpuTimestamp = 29000;
    ApuFlushFrame();
    Mmc5Core_ClockScanline(0);
    rom_harness::RunFrames(3);
    CloseGame();
  }
  CoreSettings.soundQuality = quality;
  SetSoundRate(rate);
}

}  // namespace
