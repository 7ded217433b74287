// The load road: open failures, loader order, closing the previous game, hooks.
#include <cstring>
#include <string>
#include <vector>

#include "core/apu/sound.h"
#include "core/cartridge/game_stream.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"
#include "machine_fixture.h"

namespace {

// Runs LoadGame on small files with the first four loaders replaced by fakes that note their
// number in Tried. A FakeLoader that accepts a file installs FakeCallback, so reset, power-on and
// close arrive in Events as 1, 2 and 3. The tests compare both lists with CurrentGame, the
// registry, the hooks and the messages to see what a load does and in which order.
std::vector<int> Events;  // the fake game's callback events
std::vector<int> Tried;   // loaders in the order they ran
int32_t Registered = 0;

void FakeCallback(int event) { Events.push_back(event); }

// Accepts files that start with "FAKE"; reads from where the stream stands.
template <int N>
int FakeLoader(const char*, GameStream* stream, int32_t) {
  // Noted before the signature check, so a loader that refuses the file is listed too.
  Tried.push_back(N);
  char head[4] = {};
  if (ReadGameStream(head, 1, 4, stream) != 4 || std::memcmp(head, "FAKE", 4) != 0) return 0;
  // Set only once the file is accepted, so a refusal leaves no callback behind. The registry entry
  // added next lets a test see that closing empties the registry: SFEXINDEX goes from 1 to 0.
  GameCallback = FakeCallback;
  AddExState(&Registered, 4, 1, "FAKE");
  return 1;
}

// Reads as much as a loader's signature check and refuses.
template <int N>
int RefusingLoader(const char*, GameStream* stream, int32_t) {
  Tried.push_back(N);
  char head[4];
  // The bytes are thrown away; what matters is that the stream has moved. Without a rewind, the
  // next loader would read " gam" instead of "FAKE" from the game file.
  ReadGameStream(head, 1, 4, stream);
  return 0;
}

// These two hooks do nothing, since the test only compares their addresses.
void ScanlineFake() {}
void CycleFake(int) {}
int Released = 0;
void ReleaseFake() { Released++; }

class LoadTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    Events.clear();
    Tried.clear();
    Released = 0;
    // The fakes go in after MachineTest::SetUp has saved the real loaders; the other way round,
    // TearDown would put the fakes back. Each number matches its slot, so Tried reads as a list of
    // slots.
    GameLoaders[0] = FakeLoader<0>;
    GameLoaders[1] = FakeLoader<1>;
    GameLoaders[2] = FakeLoader<2>;
    GameLoaders[3] = FakeLoader<3>;
    game_ = WriteFile("game.nes", "FAKE game");
    junk_ = WriteFile("junk.bin", "JUNK data");
  }
  std::string game_, junk_;
};

TEST_F(LoadTest, MissingFileFailsWithTheMessage) {
  EXPECT_EQ(LoadGame("nope.nes", 0), nullptr);
  EXPECT_EQ(CurrentGame, nullptr);
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(driver_double::ErrorBoxes[0], "Error opening \"nope.nes\"!");
  ASSERT_FALSE(driver_double::LogMessages.empty());
  EXPECT_EQ(driver_double::LogMessages[0], "Loading nope.nes...\n\n");
  // A file that cannot be opened reaches no loader.
  EXPECT_TRUE(Tried.empty());
}

TEST_F(LoadTest, LoadersAreTriedInOrderEachFromTheStart) {
  GameLoaders[0] = RefusingLoader<0>;
  GameLoaders[1] = RefusingLoader<1>;
  GameLoaders[2] = RefusingLoader<2>;
  // The file is only recognised by the last loader; the three before it read four bytes.
  EXPECT_NE(LoadGame(game_.c_str(), 0), nullptr);
  // The parentheses around the vector keep the macro from splitting it at the commas in the
  // braces.
  EXPECT_EQ(Tried, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(LoadTest, SuccessPowersOnAndKeepsThePath) {
  GameDescription* game = LoadGame(game_.c_str(), 0);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game, CurrentGame);
  // FakeLoader fills in no game details, so these are the defaults that a loader starts from.
  EXPECT_EQ(game->videoSystem, VIDEO_DEFAULT);
  EXPECT_EQ(game->portDevice[0], -1);
  EXPECT_EQ(game->portDevice[1], -1);
  EXPECT_EQ(game->expansionDevice, -1);
  EXPECT_EQ(game->specialHardware, 0);
  // Power-on reaches the game through the callback its loader installed, so it has to follow the
  // loader.
  EXPECT_EQ(Events, std::vector<int>{2});
  EXPECT_STREQ(GamePath, game_.c_str());
  EXPECT_EQ(Cpu.interruptRequests, ReqReset);
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
}

TEST_F(LoadTest, UnacceptedFileAfterAGameClosesItOnce) {
  ASSERT_NE(LoadGame(game_.c_str(), 0), nullptr);
  ASSERT_EQ(SFEXINDEX, 1);
  // Drops the power-on event, leaving only what the next load causes.
  Events.clear();
  // The running game is closed even though the new file is then refused, so a failed load leaves
  // no game at all. The later load and CloseGame find nothing open and send no second event 3.
  EXPECT_EQ(LoadGame(junk_.c_str(), 0), nullptr);
  EXPECT_EQ(Events, std::vector<int>{3});
  EXPECT_EQ(CurrentGame, nullptr);
  EXPECT_EQ(SFEXINDEX, 0);
  ASSERT_FALSE(driver_double::ErrorBoxes.empty());
  EXPECT_EQ(driver_double::ErrorBoxes.back(), "An error occurred while loading the file.");
  // Nothing is left to close.
  EXPECT_EQ(LoadGame(junk_.c_str(), 0), nullptr);
  CloseGame();
  EXPECT_EQ(Events, std::vector<int>{3});
}

TEST_F(LoadTest, CloseRunsTheCloseCallbackOnce) {
  ASSERT_NE(LoadGame(game_.c_str(), 0), nullptr);
  CloseGame();
  CloseGame();
  EXPECT_EQ(Events, (std::vector<int>{2, 3}));
  EXPECT_EQ(CurrentGame, nullptr);
}

TEST_F(LoadTest, BoardHooksAreClearedAtLoadNotAtClose) {
  ASSERT_NE(LoadGame(game_.c_str(), 0), nullptr);
  // Set after the load, because loading clears these hooks.
  ScanlineHook = ScanlineFake;
  CpuCycleHook = CycleFake;
  ExpansionSound.releaseSoundChip = ReleaseFake;
  CloseGame();
  EXPECT_EQ(ScanlineHook, ScanlineFake);
  EXPECT_EQ(CpuCycleHook, CycleFake);
  EXPECT_EQ(Released, 0);
  // Even a load that fails to open starts from clean hooks, releasing the chip once.
  EXPECT_EQ(LoadGame("nope.nes", 0), nullptr);
  EXPECT_EQ(ScanlineHook, nullptr);
  EXPECT_EQ(CpuCycleHook, nullptr);
  EXPECT_EQ(ExpansionSound.releaseSoundChip, nullptr);
  // The count goes from 0 to 1, so the release function was called before its pointer was cleared.
  EXPECT_EQ(Released, 1);
}

TEST_F(LoadTest, OverlongPathIsRefused) {
  std::string path(3000, 'a');
  EXPECT_EQ(LoadGame(path.c_str(), 0), nullptr);
  EXPECT_EQ(CurrentGame, nullptr);
  EXPECT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_TRUE(Tried.empty());
}

}  // namespace

namespace {

// The argument of SetPalMode counts only while the game's videoSystem is VIDEO_DEFAULT. VIDEO_NTSC
// gives PalEmulation 0 even for an argument of 1, and VIDEO_PAL gives 1 even for 0.
TEST_F(LoadTest, VideoSystemFollowsTheGameOrTheSetting) {
  GameDescription* game = LoadGame(game_.c_str(), 0);
  ASSERT_NE(game, nullptr);
  SetPalMode(1);
  EXPECT_EQ(PalEmulation, 1);
  EXPECT_EQ(GetFrameRate(), kFrameRatePal);
  game->videoSystem = VIDEO_NTSC;  // a header or database that knows better
  SetPalMode(1);
  EXPECT_EQ(PalEmulation, 0);
  game->videoSystem = VIDEO_PAL;
  SetPalMode(0);
  EXPECT_EQ(PalEmulation, 1);
  game->videoSystem = VIDEO_DEFAULT;
  SetPalMode(0);
  EXPECT_EQ(PalEmulation, 0);
}

// An argument of 0 sends event 1, the reset; 1 sends event 2, the same power-on event a load
// sends.
TEST_F(LoadTest, MenuResetAndPowerReachTheGame) {
  ASSERT_NE(LoadGame(game_.c_str(), 0), nullptr);
  Events.clear();
  RequestResetOrPower(0);
  RequestResetOrPower(1);
  EXPECT_EQ(Events, (std::vector<int>{1, 2}));
}

}  // namespace
