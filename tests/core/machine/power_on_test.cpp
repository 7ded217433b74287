// Power-on order, the work RAM pattern, open bus and the soft reset.
#include <cstring>
#include <string>
#include <vector>

#include "core/apu/apu.h"
#include "core/cheats/cheats.h"
#include "core/cheats/game_genie.h"
#include "core/input/input.h"
#include "core/machine/cpu_memory.h"
#include "core/ppu/ppu.h"
#include "core/ppu/video.h"
#include "cpu/cpu.h"
#include "machine_fixture.h"

namespace {

// Wraps each power-on step in a recorder that notes a name and then runs the real step, so
// PowerUpConsole leaves both a trace and a powered machine to inspect. PowerOnTest supplies a bare
// game record and a board callback instead of loading a file, and the callback's events land in
// GameEvents. The tests then check the step order, the RAM pattern, the read handlers and what a
// soft reset keeps.
std::vector<std::string> Trace;
void (*RealSteps[kPowerOnStepCount])();

// A step takes no arguments and cannot tell which slot it was called from, so each slot gets its
// own instance with the number built in.
template <int N>
void Record() {
  // The names follow the slots of PowerOnSteps; a new or moved step needs the same change here and
  // in the expected list below.
  static const char* const names[kPowerOnStepCount] = {
      "cheat pages", "game genie", "ram fill", "tables", "input",      "apu",
      "ppu",         "game",       "vs",       "cpu",    "substitute",
  };
  Trace.push_back(names[N]);
  // An empty slot is recorded but not called.
  if (RealSteps[N]) RealSteps[N]();
}

// For each slot the real step is saved before the recorder replaces it. A second call within one
// test would save the recorders themselves, and each would then call itself without end.
template <int... N>
void TraceAllSteps(std::integer_sequence<int, N...>) {
  ((RealSteps[N] = PowerOnSteps[N], PowerOnSteps[N] = Record<N>), ...);
}

std::vector<int> GameEvents;
uint8_t BoardRead(uint32_t) { return 0x5A; }
void BoardCallback(int event) {
  GameEvents.push_back(event);
  // A board installs its registers over the console's own at power-on.
  if (event == 2) MapReadRange(0x4015, 0x4015, BoardRead);
}

class PowerOnTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    Trace.clear();
    GameEvents.clear();
    game_ = GameDescription{};
    game_.type = GAME_CART;
    // This points into the fixture object, so it must be cleared before that object is destroyed.
    CurrentGame = &game_;
    GameCallback = BoardCallback;
  }
  void TearDown() override {
    CurrentGame = nullptr;  // not a loaded game: nothing to close
    MachineTest::TearDown();
  }
  GameDescription game_{};
};

TEST_F(PowerOnTest, StepsRunInOrderOverTheRealCallees) {
  // The table holds the other modules' own entry points, so the trace is theirs.
  EXPECT_EQ(PowerOnSteps[POWER_GAME_GENIE], PowerUpGameGenie);
  EXPECT_EQ(PowerOnSteps[POWER_HANDLER_TABLES], ResetHandlerTables);
  EXPECT_EQ(PowerOnSteps[POWER_INPUT], InputPower);
  EXPECT_EQ(PowerOnSteps[POWER_APU], ApuPower);
  EXPECT_EQ(PowerOnSteps[POWER_PPU], PpuPower);
  EXPECT_EQ(PowerOnSteps[POWER_SUBSTITUTE_CHEATS], InstallSubstituteCheats);

  // Has to follow the comparisons above, because it overwrites the table they read.
  TraceAllSteps(std::make_integer_sequence<int, kPowerOnStepCount>{});
  std::memset(FrameBackBuffer, 0x33, kFramePixels);
  PowerUpConsole();
  const std::vector<std::string> want = {"cheat pages", "game genie", "ram fill", "tables",
                                         "input",       "apu",        "ppu",      "game",
                                         "vs",          "cpu",        "substitute"};
  // The game step comes after the tables and the audio unit, which is why the mapping
  // BoardCallback makes at event 2 survives.
  EXPECT_EQ(Trace, want);
  EXPECT_EQ(GameEvents, std::vector<int>{2});
  // The board's handler stands over the audio unit's; the back buffer starts black.
  EXPECT_EQ(QueryReadHandler(0x4015), BoardRead);
  EXPECT_EQ(FrameBackBuffer[0], 0);
  EXPECT_EQ(FrameBackBuffer[kFramePixels - 1], 0);
  EXPECT_EQ(Cpu.interruptRequests, ReqReset);
  EXPECT_EQ(CpuTimestampBase, 0u);
}

TEST_F(PowerOnTest, WithoutAGameNothingIsPowered) {
  TraceAllSteps(std::make_integer_sequence<int, kPowerOnStepCount>{});
  // With the recorders in place, an empty Trace shows that no step ran at all, not just that the
  // game heard nothing.
  CurrentGame = nullptr;
  PowerUpConsole();
  EXPECT_TRUE(Trace.empty());
  EXPECT_TRUE(GameEvents.empty());
}

TEST_F(PowerOnTest, RamPatternAndOpenBus) {
  // 0x77 is neither of the two pattern values, so a byte the fill missed would show.
  std::memset(RAM, 0x77, kRamSize);
  PowerUpConsole();
  // The pattern is four bytes of 0x00, then four of 0xFF: address 3 reads 0x00 and address 4 reads
  // 0xFF. Work RAM is 2 KB, so going up to 0x1FFF covers its mirrors as well.
  for (uint32_t a = 0; a < 0x2000; a++) {
    uint8_t want = (a & 4) ? 0xFF : 0x00;
    ASSERT_EQ(ReadHandlers[a](a), want) << "address " << a;
  }
  // An unmapped address shows the last byte the processor read.
  ReadDmaByte(0x0004);
  EXPECT_EQ(ReadHandlers[0x5000](0x5000), 0xFF);
  // 0x0803 mirrors address 3, which holds 0x00, so the open bus value changes from 0xFF.
  ReadDmaByte(0x0803);
  EXPECT_EQ(ReadHandlers[0x5000](0x5000), 0x00);
}

TEST_F(PowerOnTest, SoftResetKeepsRamAndHandlers) {
  PowerUpConsole();
  // The power-on fill writes only 0x00 and 0xFF, so 0x42 remains only if the reset leaves RAM
  // alone.
  RAM[0x10] = 0x42;
  std::memset(FrameBackBuffer, 0x33, kFramePixels);
  // Both pending requests must be gone afterwards, with the reset request alone in their place.
  Cpu.interruptRequests = IrqBoard | ReqNmi;
  GameEvents.clear();
  ResetConsole();
  EXPECT_EQ(GameEvents, std::vector<int>{1});
  EXPECT_EQ(RAM[0x10], 0x42);
  EXPECT_EQ(QueryReadHandler(0x4015), BoardRead);
  EXPECT_EQ(Cpu.interruptRequests, ReqReset);
  EXPECT_EQ(FrameBackBuffer[100], 0);
}

}  // namespace
