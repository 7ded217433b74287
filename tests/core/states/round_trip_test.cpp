// A state of a busy machine (processor, picture unit, input ports, sound) brings the run
// back exactly.
#include "core/input/input.h"
#include "core/machine/cpu_memory.h"
#include "cpu/cpu.h"
#include "state_fixture.h"

using namespace state_test;

namespace {

struct RunPrint {
  uint64_t ram;
  uint64_t frame;
  uint64_t cycles;
};

// Pads on both ports, holding buttons, so the ports' shift counters and pad bytes count.
uint32_t PadButtons = 0x00004A35;

GameDescription* LoadWithPads(const std::string& game) {
  GameDescription* loaded = rom_harness::Load(game);
  SetPortDevice(0, PORT_GAMEPAD, &PadButtons, 0);
  SetPortDevice(1, PORT_GAMEPAD, &PadButtons, 0);
  return loaded;
}

RunPrint Print() { return {rom_harness::RamHash(), rom_harness::FrameHash(), CpuTimestampBase}; }

void ExpectSame(const RunPrint& a, const RunPrint& b) {
  EXPECT_EQ(a.ram, b.ram);
  EXPECT_EQ(a.frame, b.frame);
  EXPECT_EQ(a.cycles, b.cycles);
}

}  // namespace

TEST_F(StateTest, SaveLoadSaveGivesTheSameFile) {
  ASSERT_NE(LoadWithPads(test_roms::FixturePath("states_machine.nes")), nullptr);
  rom_harness::RunFrames(100);
  Bytes first = SaveToBytes();
  ASSERT_FALSE(first.empty());
  rom_harness::RunFrames(37);  // move everything on before loading
  ASSERT_EQ(LoadFromBytes(first, STATE_LOAD_PLAIN), 1);
  Bytes second = SaveToBytes();
  EXPECT_EQ(first, second);
}

TEST_F(StateTest, ContinuationMatchesARunThatNeverSaved) {
  std::string game = test_roms::FixturePath("states_machine.nes");
  ASSERT_NE(LoadWithPads(game), nullptr);
  rom_harness::RunFrames(400);
  RunPrint straight = Print();
  // The fixture really uses the units the state must carry.
  EXPECT_NE(rom_harness::Peek(0x0005), 0) << "no frame IRQ was taken";
  EXPECT_NE(RAM[0x02], 0);

  ASSERT_NE(LoadWithPads(game), nullptr);
  rom_harness::RunFrames(100);
  Bytes state = SaveToBytes();
  ASSERT_FALSE(state.empty());
  rom_harness::RunFrames(300);
  ExpectSame(Print(), straight);  // saving changes nothing

  // A fresh load of the game, run elsewhere first, then the state.
  ASSERT_NE(LoadWithPads(game), nullptr);
  rom_harness::RunFrames(13);
  ASSERT_EQ(LoadFromBytes(state, STATE_LOAD_WITH_BACKUP), 1);
  rom_harness::RunFrames(300);
  ExpectSame(Print(), straight);
}
