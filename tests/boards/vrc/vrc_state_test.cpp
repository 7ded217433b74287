// A crafted state: every record of the board (registers, banks, IRQ fields, the boards' own
// records) filled with 0xFF, written and read back through the state file, then the board
// clocked, written and its sound rendered; run under the sanitizers this finds any restored
// value that indexes, shifts or overflows before it is cut to its width.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "boards/sunsoft/fme07_sound.h"
#include "core/apu/sound.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/machine/machine.h"
#include "core/states/save_state.h"
#include "core/states/state_registry.h"
#include "vrc_support.h"

namespace {

using vrc_test::LoadNumbered;
using vrc_test::Write;

void FillRecords(uint8_t value) {
  for (int i = 0; i < SFMDATA_SIZE && ExStateTable[i].pointer != nullptr; i++) {
    if (ExStateTable[i].size == StateSubTable) continue;
    std::memset(ExStateTable[i].pointer, value, ExStateTable[i].size & ~StateMultiByte);
  }
}

TEST(VrcState, CraftedRecordsAreCutBeforeUse) {
  int32_t rate = CoreSettings.soundRate, quality = CoreSettings.soundQuality;
  for (int q : {0, 1}) {
    for (int mapper : {21, 22, 23, 24, 25, 26, 27, 69}) {
      CoreSettings.soundQuality = q;
      SetSoundRate(44100);
      LoadNumbered(mapper);
      FillRecords(0xFF);
      Fme07SoundSelect = 0xFF;
      FILE* file = std::tmpfile();
      ASSERT_NE(file, nullptr);
      ASSERT_EQ(SaveStateFile(file), 1) << mapper;
      PowerUpConsole();
      std::rewind(file);
      ASSERT_EQ(LoadStateFile(file, STATE_LOAD_PLAIN), 1) << mapper;
      std::fclose(file);

      EXPECT_LE(uint32_t(InesIrqCounter), 0xFFFFu) << mapper;
      if (mapper == 69) {
        EXPECT_LT(Fme07SoundSelect, kFme07SoundRegs);
      } else {
        EXPECT_LE(uint32_t(InesIrqLatch), 0xFFFu) << mapper;  // the FME-07 has no latch
      }
      // Clock, write every register page and render: the sanitizers watch.
      CpuTimestamp = 100;
      if (CpuCycleHook != nullptr) {
        for (int i = 0; i < 300; i++) CpuCycleHook(7);
      }
      if (ScanlineHook != nullptr) {
        for (int i = 0; i < 300; i++) ScanlineHook();
      }
      for (uint32_t a = 0x8000; a <= 0xFFFF; a += 0x1001) Write(uint16_t(a), 0xFF);
      for (uint32_t a = 0x6000; a < 0x8000; a += 0x3FF) (void)rom_harness::Peek(uint16_t(a));
      CpuTimestamp = 29780;
      ApuFlushFrame();
    }
  }
  CloseGame();
  CoreSettings.soundQuality = quality;
  SetSoundRate(rate);
}

// What the boards keep outside the old-style records comes back with a state: iNES 27's own
// mirroring and CHR registers, the FME-07's 0x6000 window and its sound register select.
TEST(VrcState, BoardsOwnRegistersRoundTrip) {
  LoadNumbered(27, 8, 16, 1);  // vertical header
  Write(0x9000, 1);            // horizontal, not recorded in the old-style mirroring
  Write(0xB000, 0x05);
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(SaveStateFile(file), 1);
  Write(0x9000, 2);
  Write(0xB000, 0x07);
  std::rewind(file);
  ASSERT_EQ(LoadStateFile(file, STATE_LOAD_PLAIN), 1);
  std::fclose(file);
  EXPECT_EQ(vrc_test::Mirroring(), 'H');
  Write(0xB001, 0x01);  // the high nibble joins the restored low one
  EXPECT_EQ(vrc_test::ChrBanks()[0], 0x15);

  LoadNumbered(69);
  GameMemBlock[0] = 0x77;
  Write(0x8000, 8);
  Write(0xA000, 0xC0);  // work RAM
  Fme07Sound_SelectReg(0xC000, 9);
  file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(SaveStateFile(file), 1);
  Write(0xA000, 0x05);  // ROM bank 5
  Fme07Sound_SelectReg(0xC000, 2);
  std::rewind(file);
  ASSERT_EQ(LoadStateFile(file, STATE_LOAD_PLAIN), 1);
  std::fclose(file);
  EXPECT_EQ(rom_harness::Peek(0x6000), 0x77);
  EXPECT_EQ(Fme07SoundSelect, 9);
  CloseGame();
}

}  // namespace
