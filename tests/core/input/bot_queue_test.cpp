// The external input queue and the per-frame input path, through the whole machine running
// the input fixture ROM (it reads 24 bits from each port into RAM every frame).
#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "core/states/save_state.h"
#include "input_fixture.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

class Machine : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("input_ports.nes")), nullptr);
    PauseFlags = 0;
    MacroInputReady = 0;
    BotInput[0] = 0;
    // Past the reset code's own strobe checks: from here each frame reads both ports once.
    rom_harness::RunFrames(2);
  }
  void TearDown() override {
    SetBotInputEnabled(0);
    BotInput[0] = 0;
    PauseFlags = 0;
    MacroInputReady = 0;
    CloseGame();
    InputTest::TearDown();
  }

  // Runs one frame; true when emulated time passed.
  static bool FrameRan() {
    uint64_t before = CpuTimestampBase;
    rom_harness::RunFrames(1);
    return CpuTimestampBase != before;
  }

  static std::vector<uint8_t> Ram(uint16_t from, int n) {
    std::vector<uint8_t> out;
    for (int i = 0; i < n; i++) out.push_back(rom_harness::Peek(uint16_t(from + i)));
    return out;
  }

  // Pad byte of the first 8 raw reads at from (bit 0 of each, first read = bit 0).
  static uint8_t PadFromRam(uint16_t from) {
    uint8_t pad = 0;
    for (int i = 0; i < 8; i++) pad |= uint8_t((rom_harness::Peek(uint16_t(from + i)) & 1) << i);
    return pad;
  }
};

TEST_F(Machine, FixtureReadsBothPortsThroughTheProcessor) {
  // Front-end buffer: byte n = pad n + 1. Attached before power-on, so the reset code's
  // strobe check sees them too.
  uint8_t pads[4] = {0x81, 0x24, 0x5A, 0xC3};
  SetPortDevice(0, PORT_GAMEPAD, pads, 0);
  SetPortDevice(1, PORT_GAMEPAD, pads, 0);
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("input_ports.nes")), nullptr);
  rom_harness::RunFrames(4);
  ASSERT_GE(rom_harness::Peek(0x0240), 2);
  // LDA $4016 leaves 0x40 on the bus: bits 6-7 of each read are 0, 1.
  const std::vector<uint8_t> port0 = {
      0x41, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x41,  // pad 1 = 0x81
      0x40, 0x41, 0x40, 0x41, 0x41, 0x40, 0x41, 0x40,  // pad 3 = 0x5A
      0x40, 0x40, 0x40, 0x41, 0x40, 0x40, 0x40, 0x40,  // signature 0x10
  };
  const std::vector<uint8_t> port1 = {
      0x40, 0x40, 0x41, 0x40, 0x40, 0x41, 0x40, 0x40,  // pad 2 = 0x24
      0x41, 0x41, 0x40, 0x40, 0x40, 0x40, 0x41, 0x41,  // pad 4 = 0xC3
      0x40, 0x40, 0x41, 0x40, 0x40, 0x40, 0x40, 0x40,  // signature 0x20
  };
  EXPECT_EQ(Ram(0x0200, 24), port0);
  EXPECT_EQ(Ram(0x0220, 24), port1);
  // After 1, 1, 0 and a read, a lone 1 is no restart: the next read is bit 1 of pad 1.
  EXPECT_EQ(Ram(0x0250, 2), (std::vector<uint8_t>{0x41, 0x40}));
}

TEST_F(Machine, QueuedEntriesRunOneFrameEachThenTheQueueEmpties) {
  uint8_t pads[4] = {};
  SetPortDevice(0, PORT_GAMEPAD, pads, 0);
  SetPortDevice(1, PORT_GAMEPAD, pads, 0);
  SetBotInputEnabled(1);
  BotInput[1] = 0x0281;  // pad 1 A + Right, pad 2 B
  BotInput[2] = 0x0000;
  BotInput[3] = 0x1008;
  BotInput[0] = 3;
  pads[0] = 0xFF;  // the front end's pads do not count in external-input mode
  const uint8_t expected[3][2] = {{0x81, 0x02}, {0x00, 0x00}, {0x08, 0x10}};
  for (const auto& e : expected) {
    ASSERT_TRUE(FrameRan());
    // The frame saw the queued buttons (ApplyMacroInput no longer wipes them).
    EXPECT_EQ(PadFromRam(0x0200), e[0]);
    EXPECT_EQ(PadFromRam(0x0220), e[1]);
  }
  EXPECT_EQ(BotInput[0], 0u);
  EXPECT_EQ(BotInputIndex, 0);
  EXPECT_TRUE(IsPaused());
  // An empty queue advances nothing.
  EXPECT_FALSE(FrameRan());
  EXPECT_FALSE(FrameRan());
}

TEST_F(Machine, MacroInputReachesThePadsThroughTheBuffer) {
  uint8_t pads[4] = {0x01, 0, 0, 0};
  SetPortDevice(0, PORT_GAMEPAD, pads, 0);
  MacroInputReady = 1;
  MacroInputPad1 = 0x10;
  ASSERT_TRUE(FrameRan());
  EXPECT_EQ(PadFromRam(0x0200), 0x11);
  EXPECT_EQ(MacroInputReady, 0);
}

TEST_F(Machine, AClaimOfTooManyEntriesStopsAfter1023) {
  SetBotInputEnabled(1);
  for (uint32_t i = 1; i < kBotInputWords; i++) BotInput[i] = 0xFFFFFFFFu;  // do-nothing entries
  BotInput[0] = 2000;
  for (int i = 1; i <= 1022; i++) {
    RunBotInputQueue();
    ASSERT_EQ(BotInput[0], 2000u) << "after entry " << i;
    ASSERT_EQ(BotInputIndex, i);
  }
  RunBotInputQueue();
  EXPECT_EQ(BotInput[0], 0u);
  EXPECT_EQ(BotInputIndex, 0);
  // Entries beyond 0x10000 other than 1 request no frame.
  EXPECT_EQ(PauseFlags, 0);
}

// A state entry loads the selected slot as the user's load does, so the load flags follow it.
TEST_F(Machine, AStateEntryLoadsTheSelectedSlotThroughTheUsersLoad) {
  ASSERT_EQ(SaveState(nullptr), 1);
  SetBotInputEnabled(1);
  StateLoadFailed = 1;
  BotInput[1] = 0x10000;
  BotInput[0] = 1;
  RunBotInputQueue();
  EXPECT_EQ(StateLoadFailed, 0);
  EXPECT_EQ(BotInput[0], 0u);
  EXPECT_EQ(PauseFlags, 0);  // a state entry runs no frame of its own
}

TEST_F(Machine, QueueIsIgnoredOutsideExternalInputMode) {
  BotInput[1] = 0x00FF;
  BotInput[0] = 1;
  RunBotInputQueue();
  EXPECT_EQ(BotInput[0], 1u);
  EXPECT_EQ(PauseFlags, 0);
}

}  // namespace
