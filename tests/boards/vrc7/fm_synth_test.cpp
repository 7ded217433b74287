// The FM synthesiser on its own: a keyed-on sine voice has the pitch the fnum, block and
// multiplier give, releases to silence after key-off, a silent patch stays silent, a second
// key-on does not restart a sounding channel, and the unused register indices change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "boards/konami/fm_synth.h"

namespace {

constexpr uint32_t kClock = 3579545;

struct CoreDeleter {
  void operator()(FmCore* c) const { FmCore_Free(c); }
};

// A pure sine on channel 0: the modulator never leaves attack (AR 0, TL 63, so it is
// silent), the carrier jumps to full level (AR 15) and holds (EG, DR 0), and releases at RR 8.
void WriteSinePatch(FmCore* core) {
  const uint8_t patch[8] = {0x21, 0x21, 0x3F, 0x00, 0x00, 0xF0, 0x00, 0x08};
  for (uint32_t i = 0; i < 8; i++) FmCore_WriteRegister(core, i, patch[i]);
  FmCore_WriteRegister(core, 0x30, 0x00);  // user instrument, full volume
}

std::vector<int32_t> Render(FmCore* core, int count) {
  std::vector<int32_t> buffer(size_t(count), 0);
  FmCore_RenderAdd(core, buffer.data(), count, 0);
  for (int32_t& v : buffer) v -= 0x8000;
  return buffer;
}

int RisingZeroCrossings(const std::vector<int32_t>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); i++) n += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
  return n;
}

int32_t Peak(const std::vector<int32_t>& s, size_t from, size_t to) {
  int32_t peak = 0;
  for (size_t i = from; i < to && i < s.size(); i++) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

TEST(FmSynth, KeyOnGivesThePitchOfFnumBlockAndMultiplier) {
  struct Case {
    uint32_t rate;
    int fnum, block;
  } const kCases[] = {{44100, 256, 4}, {48000, 0x1A0, 3}, {22050, 300, 5}, {49716, 256, 4}};
  for (const Case& c : kCases) {
    std::unique_ptr<FmCore, CoreDeleter> core(FmCore_Create(kClock, c.rate));
    ASSERT_NE(core, nullptr);
    WriteSinePatch(core.get());
    FmCore_WriteRegister(core.get(), 0x10, uint32_t(c.fnum & 0xFF));
    FmCore_WriteRegister(core.get(), 0x20, uint32_t(0x10 | (c.block << 1) | (c.fnum >> 8)));
    std::vector<int32_t> s = Render(core.get(), int(c.rate));  // one second
    // An 18-bit phase stepped by (fnum x 2 x multiplier << block) / 4 per chip cycle (the
    // carrier's multiplier is 1), at clock / 72 chip cycles per second.
    double hz = double(((c.fnum * 2) << c.block) >> 2) * (kClock / 72) / 262144.0;
    EXPECT_NEAR(RisingZeroCrossings(s), hz, 1.5) << c.rate << " " << c.fnum;
    EXPECT_GT(Peak(s, 100, s.size()), 1900) << "full level: the decibel table tops at 2047";
  }
}

TEST(FmSynth, KeyOffReleasesToSilence) {
  std::unique_ptr<FmCore, CoreDeleter> core(FmCore_Create(kClock, 44100));
  WriteSinePatch(core.get());
  FmCore_WriteRegister(core.get(), 0x10, 0x00);
  FmCore_WriteRegister(core.get(), 0x20, 0x19);
  std::vector<int32_t> on = Render(core.get(), 4410);
  int32_t held = Peak(on, 2000, 4410);
  FmCore_WriteRegister(core.get(), 0x20, 0x09);  // key off
  std::vector<int32_t> off = Render(core.get(), 20000);
  EXPECT_LT(Peak(off, 1000, 1500), held);
  EXPECT_LT(Peak(off, 3000, 3500), Peak(off, 1000, 1500));
  // Finished: only the constant offset is left.
  EXPECT_EQ(Peak(off, 10000, 20000), 0);
}

TEST(FmSynth, UserPatchOfZerosStaysSilentButTheOffsetComes) {
  std::unique_ptr<FmCore, CoreDeleter> core(FmCore_Create(kClock, 44100));
  FmCore_WriteRegister(core.get(), 0x10, 0x80);
  FmCore_WriteRegister(core.get(), 0x20, 0x19);  // AR 0 never leaves attack
  for (int shift : {0, 1, 4}) {
    std::vector<int32_t> buffer(2000, 7);
    FmCore_RenderAdd(core.get(), buffer.data(), 2000, shift);
    for (int32_t v : buffer) ASSERT_EQ(v, 7 + (0x8000 << shift)) << shift;
  }
}

TEST(FmSynth, SecondKeyOnDoesNotRestartAndBuiltInInstrumentsSound) {
  std::unique_ptr<FmCore, CoreDeleter> a(FmCore_Create(kClock, 44100));
  std::unique_ptr<FmCore, CoreDeleter> b(FmCore_Create(kClock, 44100));
  for (FmCore* c : {a.get(), b.get()}) {
    FmCore_WriteRegister(c, 0x30, 0x30);  // instrument 3
    FmCore_WriteRegister(c, 0x10, 0x40);
    FmCore_WriteRegister(c, 0x20, 0x18);
  }
  std::vector<int32_t> first = Render(a.get(), 3000);
  Render(b.get(), 3000);
  FmCore_WriteRegister(b.get(), 0x20, 0x18);  // key bit again while on
  EXPECT_GT(Peak(first, 0, 3000), 200);
  EXPECT_EQ(Render(a.get(), 3000), Render(b.get(), 3000));
}

TEST(FmSynth, UnusedRegisterIndicesChangeNothing) {
  std::unique_ptr<FmCore, CoreDeleter> core(FmCore_Create(kClock, 44100));
  WriteSinePatch(core.get());
  FmCore_WriteRegister(core.get(), 0x20, 0x19);
  FmCore before;
  std::memcpy(&before, core.get(), sizeof(FmCore));
  for (uint32_t i : {0x08u, 0x0Fu, 0x16u, 0x1Fu, 0x26u, 0x2Fu, 0x36u, 0x3Fu}) FmCore_WriteRegister(core.get(), i, 0xFF);
  EXPECT_EQ(std::memcmp(&before, core.get(), sizeof(FmCore)), 0);
  // Index 0x50 is 0x10 after the mask: it is not ignored.
  FmCore_WriteRegister(core.get(), 0x50, 0x33);
  EXPECT_EQ(core->registers[0], 0x33);
}

// A handful of entries of each table, worked out by hand from the rules the tables are built
// by, so that a change to a rule or to its rounding shows.
TEST(FmSynth, TablesHoldTheirPinnedEntries) {
  std::unique_ptr<FmCore, CoreDeleter> native(FmCore_Create(kClock, 49716));
  ASSERT_NE(native, nullptr);
  FmTableView t = FmCore_Tables();
  const std::pair<int, int> attack[] = {{0, 128}, {1, 127}, {2, 108}, {16, 53}, {64, 17}, {100, 5}, {127, 0}};
  for (auto [i, v] : attack) EXPECT_EQ(t.attackCurve[i], v) << "attack " << i;
  const std::pair<int, int> linear[] = {{0, 2047}, {1, 2003},    {100, 236},   {255, 8},
                                        {256, 0},  {512, -2047}, {513, -2003}, {767, -8}};
  for (auto [i, v] : linear) EXPECT_EQ(t.dbToLinear[i], v) << "dB to linear " << i;
  const std::pair<int, int> sine[] = {{0, 255}, {1, 203},   {10, 97},   {64, 16},   {127, 0},
                                      {128, 0}, {255, 255}, {256, 767}, {300, 542}, {511, 767}};
  for (auto [i, v] : sine) EXPECT_EQ(t.fullSine[i], v) << "full sine " << i;
  const std::pair<int, int> half[] = {{1, 203}, {127, 0}, {256, 255}, {300, 255}, {511, 255}};
  for (auto [i, v] : half) EXPECT_EQ(t.halfSine[i], v) << "half sine " << i;
  struct Level {
    int fnumHigh, block, level, kl, value;
  };
  for (const Level& l :
       {Level{15, 7, 0, 3, 112}, Level{15, 7, 10, 1, 46}, Level{8, 4, 5, 2, 34}, Level{0, 7, 63, 3, 126},
        Level{3, 3, 20, 3, 48}, Level{12, 6, 1, 1, 23}, Level{15, 7, 9, 0, 18}})
    EXPECT_EQ(t.totalLevel[l.fnumHigh][l.block][l.level][l.kl], l.value)
        << "total level " << l.fnumHigh << " " << l.block << " " << l.level << " " << l.kl;

  // The phase step at the chip's own rate and, rate-adjusted and rounded, at 44100 Hz.
  struct Step {
    int fnum, block, ml, atNative, at44100;
  };
  const Step steps[] = {{511, 7, 15, 490560, 553030}, {256, 4, 1, 2048, 2309}, {300, 3, 5, 6000, 6764},
                        {100, 0, 0, 25, 28},          {1, 7, 15, 960, 1082},   {1, 0, 0, 0, 0}};
  for (const Step& s : steps)
    EXPECT_EQ(t.phaseStep[s.fnum][s.block][s.ml], s.atNative) << "phase step " << s.fnum << " at 49716";
  std::unique_ptr<FmCore, CoreDeleter> cd(FmCore_Create(kClock, 44100));
  ASSERT_NE(cd, nullptr);
  t = FmCore_Tables();
  for (const Step& s : steps)
    EXPECT_EQ(t.phaseStep[s.fnum][s.block][s.ml], s.at44100) << "phase step " << s.fnum << " at 44100";
}

}  // namespace
