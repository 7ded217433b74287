// The VRC7 board (iNES 85) on images whose every bank holds its own number: the register
// table with A3 folded onto A4, the IRQ through the shared VRC clock, the state restore of
// both state generations, and the sound glue: which ExpansionSound slots it fills and when,
// the data port dropped with sound off, and a write changing only the samples after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "boards/konami/fm_synth.h"
#include "boards/konami/vrc7.h"
#include "boards/vrc/vrc_support.h"
#include "core/apu/sound.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "support/rom_harness.h"

namespace {

using vrc_test::ChrBanks;
using vrc_test::IrqLine;
using vrc_test::LoadNumbered;
using vrc_test::Mirroring;
using vrc_test::PrgBanks;
using vrc_test::Write;
using vrc_test::WriteAt;

const std::vector<int> kPrgPower = {0, 1, 14, 15};
const std::vector<int> kChrPower = {0, 1, 2, 3, 4, 5, 6, 7};

class Vrc7 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rom_harness::EnsureCore());
    rate_ = CoreSettings.soundRate;
    quality_ = CoreSettings.soundQuality;
  }
  void TearDown() override {
    CloseGame();
    CoreSettings.soundQuality = quality_;
    SetSoundRate(rate_);
  }
  static void Start(int rate, int quality) {
    CoreSettings.soundQuality = quality;
    SetSoundRate(rate);
    LoadNumbered(85);
    std::memset(LqWaveBuffer, 0, sizeof(LqWaveBuffer));
    SoundCycleOffset = 0;
    CpuTimestamp = 0;
  }

 private:
  int32_t rate_ = 0, quality_ = 0;
};

TEST_F(Vrc7, RegisterWriteTable) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    std::vector<int> prg, chr;
    char mirroring;  // of a horizontal header
    int fmIndex;     // -1: not written
  } const kCases[] = {
      {"PRG windows", {{0x8000, 5}, {0x8010, 6}, {0x9000, 7}}, {5, 6, 7, 15}, kChrPower, 'H', -1},
      {"0x8008 folds to 0x8018: the 0xA000 window", {{0x8008, 9}}, {0, 9, 14, 15}, kChrPower, 'H', -1},
      {"PRG masked to the image", {{0x8000, 0x15}}, {5, 1, 14, 15}, kChrPower, 'H', -1},
      {"CHR 0xA000 .. 0xD010",
       {{0xA000, 10}, {0xA010, 11}, {0xB000, 12}, {0xB010, 13}, {0xC000, 14}, {0xC010, 15}, {0xD000, 16},
        {0xD010, 17}},
       kPrgPower,
       {10, 11, 12, 13, 14, 15, 16, 17},
       'H',
       -1},
      {"0xA008 folds to 0xA018: CHR 1", {{0xA008, 33}}, kPrgPower, {0, 33, 2, 3, 4, 5, 6, 7}, 'H', -1},
      {"mirroring 0 vertical", {{0xE000, 0}}, kPrgPower, kChrPower, 'V', -1},
      {"mirroring 1 horizontal", {{0xE000, 0xFD}}, kPrgPower, kChrPower, 'H', -1},
      {"mirroring 2 one screen low", {{0xE000, 2}}, kPrgPower, kChrPower, '0', -1},
      {"mirroring 3 one screen high", {{0xE000, 3}}, kPrgPower, kChrPower, '1', -1},
      {"0xE008 folds to the IRQ latch, not mirroring", {{0xE008, 0}}, kPrgPower, kChrPower, 'H', -1},
      {"FM index at 0x9010", {{0x9010, 0x21}}, kPrgPower, kChrPower, 'H', 0x21},
      {"0x9008 folds to 0x9018: index", {{0x9008, 0x22}}, kPrgPower, kChrPower, 'H', 0x22},
      {"0x9038 (A3 set) is the index, not data", {{0x9038, 0x23}}, kPrgPower, kChrPower, 'H', 0x23},
      {"0x9031 is the index", {{0x9031, 0x24}}, kPrgPower, kChrPower, 'H', 0x24},
      {"0x9030 is data: the index stays", {{0x9010, 0x30}, {0x9030, 0x25}}, kPrgPower, kChrPower, 'H', 0x30},
      {"0xF008 folds to the acknowledge", {{0xF008, 5}}, kPrgPower, kChrPower, 'H', -1},
  };
  for (const Case& c : kCases) {
    LoadNumbered(85);
    Vrc7FmIndex = 0x77;
    for (const auto& w : c.writes) Write(w.first, w.second);
    EXPECT_EQ(PrgBanks(), c.prg) << c.what;
    EXPECT_EQ(ChrBanks(), c.chr) << c.what;
    EXPECT_EQ(Mirroring(), c.mirroring) << c.what;
    EXPECT_EQ(int(Vrc7FmIndex), c.fmIndex < 0 ? 0x77 : c.fmIndex) << c.what;
  }
  LoadNumbered(85);
  Write(0xE008, 0x42);
  EXPECT_EQ(InesIrqLatch, 0x42);
}

// Cycles since the control write at which the IRQ line rose, acknowledging each one.
std::vector<int> IrqRises(int cycles, uint16_t ack) {
  std::vector<int> rises;
  for (int t = 1; t <= cycles; t++) {
    CpuCycleHook(1);
    if (IrqLine()) {
      rises.push_back(t);
      Write(ack, 0);
    }
  }
  return rises;
}

TEST_F(Vrc7, IrqThroughTheSharedClock) {
  LoadNumbered(85);
  Write(0xE010, 0xFE);
  Write(0xF000, 3);  // enable, and again after acknowledge
  EXPECT_EQ(IrqRises(700, 0xF010), (std::vector<int>{228, 455, 682}));

  // Acknowledge with control bit 0 clear stops counting.
  LoadNumbered(85);
  Write(0xE010, 0xFF);
  Write(0xF000, 2);
  EXPECT_EQ(IrqRises(400, 0xF010), (std::vector<int>{114}));

  // A latch write clears a pending IRQ; the control write restarts the prescaler.
  LoadNumbered(85);
  Write(0xE010, 0xFF);
  Write(0xF000, 2);
  CpuCycleHook(114);
  EXPECT_TRUE(IrqLine());
  Write(0xE010, 0xFF);
  EXPECT_FALSE(IrqLine());
  CpuCycleHook(100);
  Write(0xF000, 2);
  CpuCycleHook(113);
  EXPECT_FALSE(IrqLine());
  CpuCycleHook(1);
  EXPECT_TRUE(IrqLine());
}

TEST_F(Vrc7, StateRestoreMapsTheRegistersAgain) {
  LoadNumbered(85);
  Write(0x8000, 3);
  Write(0x8010, 4);
  Write(0x9000, 5);
  for (int i = 0; i < 8; i++) Write(uint16_t(0xA000 + 0x1000 * (i >> 1) + 0x10 * (i & 1)), uint8_t(20 + i));
  Write(0xE000, 3);
  // Something else mapped since (the state load replaces the bytes, not the mapping).
  SetPrgBank8k(0x8000, 0);
  SetChrBank1k(0, 0);
  SetMirroring(MirrorHorizontal);
  StateRestoreHook(7200);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{3, 4, 5, 15}));
  EXPECT_EQ(ChrBanks(), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27}));
  EXPECT_EQ(Mirroring(), '1');

  // Older states: the registers come from the bank records. Their mirroring record holds 0
  // for horizontal and 1 for vertical, 0x10 + n for one screen.
  struct Legacy {
    uint8_t mirroring;
    char expect;
  } const kLegacy[] = {{0, 'H'}, {1, 'V'}, {0x10, '0'}, {0x11, '1'}};
  for (const Legacy& l : kLegacy) {
    for (int i = 0; i < 8; i++) InesChrBanks[i] = uint16_t(0x100 + 40 + i);  // low byte only
    InesPrgBanks[0] = 7;
    InesPrgBanks[1] = 8;
    InesPrgBanks[2] = 9;
    InesMirroring = l.mirroring;
    StateRestoreHook(7199);
    EXPECT_EQ(PrgBanks(), (std::vector<int>{7, 8, 9, 15}));
    EXPECT_EQ(ChrBanks(), (std::vector<int>{40, 41, 42, 43, 44, 45, 46, 47}));
    EXPECT_EQ(Mirroring(), l.expect) << int(l.mirroring);
  }
}

TEST_F(Vrc7, SoundSlotsAndTheirOrder) {
  Start(44100, 0);
  ASSERT_NE(Vrc7FmCore, nullptr);
  EXPECT_EQ(ExpansionSound.soundSettingsChanged, Vrc7Sound_RateChanged);
  EXPECT_EQ(ExpansionSound.releaseSoundChip, Vrc7Sound_Shutdown);
  // The frame-end and mix slots wait for the first FM data write.
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, nullptr);
  EXPECT_EQ(ExpansionSound.mixIntoOutput, nullptr);
  Write(0x9010, 0x30);
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, nullptr);
  Write(0x9030, 0x10);
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, Vrc7Sound_EndFrameLq);
  EXPECT_EQ(ExpansionSound.mixIntoOutput, Vrc7Sound_MixInto);
  EXPECT_EQ(Vrc7FmCore->registers[12], 0x10);

  // A power cycle makes a fresh core and keeps one; loading a game releases it.
  PowerUpConsole();
  ASSERT_NE(Vrc7FmCore, nullptr);
  EXPECT_EQ(Vrc7FmCore->registers[12], 0);
  LoadNumbered(0);
  EXPECT_EQ(Vrc7FmCore, nullptr);
  EXPECT_EQ(ExpansionSound.releaseSoundChip, nullptr);
}

TEST_F(Vrc7, SoundOffDropsTheData) {
  Start(0, 0);
  ASSERT_NE(Vrc7FmCore, nullptr) << "made at the rate 44100 while sound is off";
  Write(0x9010, 0x30);
  Write(0x9030, 0x10);
  EXPECT_EQ(Vrc7FmCore->registers[12], 0);
  EXPECT_EQ(ExpansionSound.endFrameLowQuality, nullptr);
  EXPECT_EQ(ExpansionSound.mixIntoOutput, nullptr);
}

void KeyOnSine(uint32_t time) {
  const uint8_t patch[8] = {0x21, 0x21, 0x3F, 0x00, 0x00, 0xF0, 0x00, 0x08};
  for (int i = 0; i < 8; i++) {
    WriteAt(0x9010, uint8_t(i), 10);
    WriteAt(0x9030, patch[i], 10);
  }
  WriteAt(0x9010, 0x10, time);
  WriteAt(0x9030, 0x00, time);
  WriteAt(0x9010, 0x20, time);
  WriteAt(0x9030, 0x19, time);
}

TEST_F(Vrc7, LowQualityWriteChangesOnlyTheSamplesAfterIt) {
  Start(44100, 0);
  KeyOnSine(15000);
  CpuTimestamp = 15000;
  int32_t keyOn = LqSoundPosition() >> 4;
  CpuTimestamp = 29780;
  int32_t end = LqSoundPosition() >> 4;
  ASSERT_GT(keyOn, 100);
  ASSERT_GT(end, keyOn + 100);
  ExpansionSound.endFrameLowQuality(LqSoundPosition() & 15);
  EXPECT_EQ(Vrc7LqPosition, 0);
  for (int32_t i = 0; i < keyOn; i++) ASSERT_EQ(LqWaveBuffer[i], 0x8000 << 1) << i;
  int32_t peak = 0;
  for (int32_t i = keyOn; i < end; i++) peak = std::max(peak, std::abs(LqWaveBuffer[i] - (0x8000 << 1)));
  EXPECT_GT(peak, 1900 << 1);
  EXPECT_EQ(LqWaveBuffer[end], 0) << "nothing past the present";
}

TEST_F(Vrc7, HighQualityMixAddsIntoTheFilteredSamples) {
  Start(44100, 1);
  Write(0x9010, 0x30);
  Write(0x9030, 0x00);
  std::vector<int32_t> out(64, 3);
  ExpansionSound.mixIntoOutput(out.data(), 64);
  for (int32_t v : out) EXPECT_EQ(v, 3 + (0x8000 << 4));
  // The rate change re-derives the rate tables of the running core.
  SetSoundRate(22050);
  EXPECT_NE(Vrc7FmCore, nullptr);
}

TEST_F(Vrc7, NsfInitMapsOnlyTheTwoPorts) {
  CoreSettings.soundQuality = 0;
  SetSoundRate(44100);
  LoadNumbered(0);
  Vrc7Sound_NsfInit();
  EXPECT_EQ(WriteHandlers[0x9010], Vrc7Core_Write);
  EXPECT_EQ(WriteHandlers[0x903F], Vrc7Core_Write);
  EXPECT_NE(WriteHandlers[0x9020], Vrc7Core_Write);
  EXPECT_NE(WriteHandlers[0x8000], Vrc7Core_Write);
  ASSERT_NE(Vrc7FmCore, nullptr);
}

}  // namespace
