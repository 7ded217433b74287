// The expansion-sound slots' call points, and the sound records of the save state.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "apu_fixture.h"
#include "core/states/state_var.h"

using namespace apu_test;

namespace {

// A fake chip that logs each slot call with what it could observe at that moment.
std::vector<std::string> Calls;
// LqCyclesPerStep as it stood while the settings slot ran, so that a test can tell whether the
// slot came before or after the recomputation.
int32_t SeenCyclesPerStep;

// Compares the render positions at indices 0 and 2 with the current sound position at the moment
// of the call. Both must match to log "after apu", so a slot called too early shows up in the log
// text itself.
void FakeEndLq(int carry) {
  // The APU renderers have already reached the frame end.
  bool rendered = ApuRenderPos[0] == LqSoundPosition() && ApuRenderPos[2] == LqSoundPosition();
  Calls.push_back("endLq " + std::to_string(carry) + (rendered ? " after apu" : " before apu"));
}
void FakeMix(int32_t*, int) { Calls.push_back("mix"); }
void FakeEndHq() { Calls.push_back("endHq"); }
void FakeRebase(int) { Calls.push_back("rebase"); }
void FakeSettings() {
  SeenCyclesPerStep = LqCyclesPerStep;
  Calls.push_back("settings");
}
void FakeRelease() { Calls.push_back("release"); }

// Call this after BootApu, which replaces ExpansionSound with an empty set of slots and would wipe
// the fakes.
void InstallFakeChip() {
  ExpansionSound.endFrameLowQuality = FakeEndLq;
  ExpansionSound.mixIntoOutput = FakeMix;
  ExpansionSound.endFrameHighQuality = FakeEndHq;
  ExpansionSound.rebaseHighQuality = FakeRebase;
  ExpansionSound.soundSettingsChanged = FakeSettings;
  ExpansionSound.releaseSoundChip = FakeRelease;
}

TEST(ExpansionSound, SlotsAreCalledAtTheirPointsInOrder) {
  BootApu(0, 44100);
  int32_t steps44100 = LqCyclesPerStep;
  InstallFakeChip();
  Calls.clear();
  SetSoundRate(48000);  // settings before the low-quality time base is recomputed
  // The slot still saw the 44100 value, while the next check shows that SetSoundRate had replaced
  // it by the time it returned.
  EXPECT_EQ(SeenCyclesPerStep, steps44100);
  EXPECT_NE(LqCyclesPerStep, steps44100);
  Write(0x4015, 0x01);
  RunFrame(0, 0);
  // After the flush this position holds what was carried into the next frame, the same number the
  // slot received. It has to be copied here because the second RunFrame overwrites it; the second
  // carry can be read directly below, as nothing renders after it.
  int32_t carry = ApuRenderPos[0];
  RunFrame(0, 1);
  ReleaseExpansionSound();
  // The whole log is compared, so an extra call fails too: at quality 0 the mix, endHq and rebase
  // fakes must not appear.
  EXPECT_EQ(Calls,
            (std::vector<std::string>{"settings", "endLq " + std::to_string(carry) + " after apu",
                                      "endLq " + std::to_string(ApuRenderPos[0]) + " after apu", "release"}));
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, nullptr);
  EXPECT_EQ(ExpansionSound.releaseSoundChip, nullptr);
  EXPECT_EQ(ExpansionSound.soundSettingsChanged, nullptr);
}

TEST(ExpansionSound, SoundOffCallsNoSlot) {
  BootApu(0, 0);
  InstallFakeChip();
  // Cleared before SetSoundRate(0), so that call must leave even the settings slot alone.
  Calls.clear();
  SetSoundRate(0);
  RunFrame(0, 0);
  EXPECT_TRUE(Calls.empty());
}

TEST(SoundState, RecordsInTheirFixedOrderWithFourCharacterTags) {
  struct {
    const char* tag;
    uint32_t size;
  } expected[] = {{"FHCN", 4 | StateMultiByte},
                  {"FCNT", 1},
                  {"PSG", 16},
                  {"ENCH", 1},
                  {"IQFM", 1},
                  {"NREG", 2 | StateMultiByte},
                  {"TRIM", 1},
                  {"TRIC", 1},
                  {"E0SP", 1},
                  {"E1SP", 1},
                  {"E2SP", 1},
                  {"E0MO", 1},
                  {"E1MO", 1},
                  {"E2MO", 1},
                  {"E0D1", 1},
                  {"E1D1", 1},
                  {"E2D1", 1},
                  {"E0DV", 1},
                  {"E1DV", 1},
                  {"E2DV", 1},
                  {"LEN0", 4 | StateMultiByte},
                  {"LEN1", 4 | StateMultiByte},
                  {"LEN2", 4 | StateMultiByte},
                  {"LEN3", 4 | StateMultiByte},
                  {"SWEE", 2},
                  {"CRF1", 4 | StateMultiByte},
                  {"CRF2", 4 | StateMultiByte},
                  {"SWCT", 2},
                  {"SIRQ", 1},
                  {"5ACC", 4 | StateMultiByte},
                  {"5BIT", 1},
                  {"5ADD", 4 | StateMultiByte},
                  {"5SIZ", 4 | StateMultiByte},
                  {"5SHF", 1},
                  {"5HVD", 1},
                  {"5HVS", 1},
                  {"5SZL", 1},
                  {"5ADL", 1},
                  {"5FMT", 1},
                  {"RWDA", 1},
                  {"5BUF", 1}};
  size_t n = 0;
  // A null pointer ends the table. The size assertion stops a longer table before expected is
  // indexed past its end, and the count check after the loop catches a shorter one.
  for (const StateVar* v = SoundStateTable; v->pointer; v++, n++) {
    ASSERT_LT(n, std::size(expected));
    EXPECT_STREQ(v->tag, expected[n].tag) << n;
    EXPECT_EQ(v->size, expected[n].size) << v->tag;
  }
  EXPECT_EQ(n, std::size(expected));
}

// Fills every sound record with a hostile value, as a crafted state file would.
void LoadCraftedState() {
  for (const StateVar* v = SoundStateTable; v->pointer; v++) {
    // The size field also carries the StateMultiByte flag, which must be masked off to get the
    // byte count.
    std::memset(v->pointer, 0xFF, v->size & ~StateMultiByte);
  }
  // The fill leaves signed 32-bit values at -1, so the extremes are set separately, after it, and
  // before the repair that the test examines.
  ApuDmc.countdown = INT_MIN;
  FrameCountdown = INT_MIN;
  ApuDmc.bytesLeft = INT_MAX;
  SquareCurrentPeriod[0] = INT_MAX;
  SquareCurrentPeriod[1] = INT_MIN;
  ApuLength[0] = INT_MIN;
  FixApuAfterStateLoad();
}

TEST(SoundState, CraftedStateLoadsCleanAndPlays) {
  for (int32_t quality : {0, 1}) {
    BootApu(0, 96000, quality);
    // Gives sample fetches something to read, as no cartridge is loaded. It follows BootApu
    // because that resets the handler tables.
    MapReadRange(0x8000, 0xFFFF, [](uint32_t) -> uint8_t { return 0x55; });
    LoadCraftedState();
    for (const ApuEnvelopeState& e : ApuEnvelope) {
      EXPECT_LE(e.speed, 15);
      EXPECT_LE(e.volume, 15);
      EXPECT_LE(e.mode, 3);
    }
    EXPECT_LE(FrameStep, 3);
    EXPECT_LE(ApuDmc.bitCount, 7);
    EXPECT_LE(ApuDmc.dac, 127);
    // The countdown went in as INT_MIN and must come out between 1 and one full period.
    EXPECT_GE(ApuDmc.countdown, 1);
    EXPECT_LE(ApuDmc.countdown, ApuDmc.period);
    EXPECT_GE(FrameCountdown, 1);
    EXPECT_LE(FrameCountdown, FramePeriod);
    EXPECT_LE(ApuDmc.bytesLeft, kDmcMaxBytes);
    // The address is an offset into the 32 KB from 0x8000, so 0x7FFF stands for 0xFFFF.
    EXPECT_LE(ApuDmc.address, 0x7FFF);
    // Rendering and the sequencer run on the crafted values without reading past a table.
    for (int32_t f = 0; f < 3; f++) RunFrame(0, f);
    ReadApuStatus(0x4015);
  }
}

TEST(SoundState, MovieSyncValuesAreClamped) {
  BootApu(0, 0);
  // Rate index 15 gives a 54-cycle period on NTSC, which is the upper limit expected below:
  // INT_MIN becomes 1 and INT_MAX becomes 54. For the bit count, 0x1FF comes out as 7 while 3 is
  // kept.
  Write(0x4010, 0x0F);
  SetDmcSyncValues(INT_MIN, 0x1FF);
  EXPECT_EQ(ApuDmc.countdown, 1);
  EXPECT_EQ(ApuDmc.bitCount, 7);
  SetDmcSyncValues(INT_MAX, 3);
  EXPECT_EQ(ApuDmc.countdown, 54);
  EXPECT_EQ(ApuDmc.bitCount, 3);
}

}  // namespace
