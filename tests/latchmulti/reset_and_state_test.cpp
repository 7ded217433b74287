// What the multicarts do on soft reset and power-on (menu switches, read locks), the scratch
// registers of 225/255, and old-style boards coming back through a saved state.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "boards/board_inits.h"
#include "core/board_table.h"
#include "core/machine.h"
#include "core/save_state.h"
#include "latchmulti_support.h"

namespace {

using namespace latchmulti_test;

TEST(LatchMultiReset, Mapper57SwitchStepsOnResetAndClearsOnPower) {
  LoadInes(57, 128, 64);
  if (HasFatalFailure()) return;
  std::vector<int> seen = {Peek(0x6000)};
  for (int i = 0; i < 4; i++) {
    SoftReset();
    seen.push_back(Peek(0x6000));
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0}));
  SoftReset();
  PowerCycle();
  EXPECT_EQ(Peek(0x6000), 0);
  Stop();
}

TEST(LatchMultiReset, Board8157HidesRomUntilResetFlipsTheSwitch) {
  StartUnif(InitBoard8157, {128, 128, 128, 128}, 8);
  if (HasFatalFailure()) return;
  Write(0x8100, 0);
  EXPECT_EQ(Read(0x8000), 0xFF);
  EXPECT_EQ(Read(0xC000), 0xFF);
  SoftReset();  // latch 0, switch off
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 0, 1}));
  Write(0x8100, 0);
  EXPECT_EQ(Read(0x8000), 0);
  SoftReset();  // switch on again
  Write(0x8100, 0);
  EXPECT_EQ(Read(0x8000), 0xFF);
  Stop();
}

TEST(LatchMultiReset, Board42in1ResetSwitchesChipAndKeepsLatch) {
  StartUnif(InitBoard42in1ResetSwitch, {256, 256}, 8);
  if (HasFatalFailure()) return;
  Write(0x8000, 0x25);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{10, 11, 10, 11}));
  SoftReset();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0x4A, 0x4B, 0x4A, 0x4B}));
  SoftReset();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{10, 11, 10, 11}));
  Stop();
}

TEST(LatchMultiReset, Gk192ResetMapsMenuOnlyAndNextWriteRestores) {
  StartUnif(InitBoardGK192, {128}, 64);
  if (HasFatalFailure()) return;
  Write(0x80BA, 0);
  SoftReset();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ChrBanks()[0], 56);
  EXPECT_EQ(Mirroring(), 'H');
  Write(0x8045, 0);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{10, 11, 10, 11}));
  EXPECT_EQ(Mirroring(), 'V');
  Stop();
}

TEST(LatchMultiReset, Board70in1Mode10ForcesLowAddressLines) {
  for (bool isB : {false, true}) {
    StartUnif(isB ? InitBoard70in1B : InitBoard70in1, {512}, 64);
    if (HasFatalFailure()) return;
    Write(0xC013, 0);  // mode 0x10, inner bank 3 at $8000
    uint8_t* prg = UnifPrgData(0);
    prg[6 * 8192 + (isB ? 6 : 13)] = 0xA5;
    EXPECT_EQ(Read(0x8000), 0xA5) << isB;
    EXPECT_EQ(Read(0x8003), 0xA5) << isB;  // same 16-byte row
    Write(0xC033, 0);  // mode 0x30 reads the ROM as it is
    EXPECT_EQ(Read(0x8000), 6) << isB;
  }
  Stop();
}

TEST(LatchMultiReset, Mapper59ReadLockUntilPowerCycle) {
  LoadInes(59, 128, 64);
  if (HasFatalFailure()) return;
  Write(0x8132, 0);
  EXPECT_EQ(Peek(0x8000), 0);
  EXPECT_EQ(Read(0xFFF0), 0);
  PowerCycle();
  EXPECT_EQ(Read(0xC000), 2);
  Stop();
}

TEST(LatchMultiScratch, Mapper225And255NibbleRegisters) {
  LoadInes(255, 128, 64);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Peek(0x5801), 15);
  EXPECT_EQ(Peek(0x5802), 0);
  Write(0x5806, 0xF7);
  EXPECT_EQ(Read(0x5802), 7);
  Write(0x5FF1, 3);  // above $5FF0: ignored on 255
  EXPECT_EQ(Read(0x5801), 15);
  LoadInes(225, 128, 64);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Peek(0x5801), 0);
  Write(0x5FFD, 0x3C);
  EXPECT_EQ(Read(0x5801), 0x0C);
  Stop();
}

// A state saved after one game was selected brings that game back although the board was
// switched elsewhere in between: the banks come from the recorded old-style state.
struct StateCase {
  int mapper;
  uint32_t prgKb, chrKb;
  uint16_t selectA, otherA;
};

TEST(LatchMultiState, OldStyleBoardsComeBackThroughRestore) {
  const StateCase kStates[] = {
      {225, 2048, 1024, 0xD0C5, 0xA080}, {200, 128, 64, 0x800D, 0x8002}, {202, 128, 64, 0x800C, 0x8003},
      {212, 128, 64, 0xC00B, 0x8006},    {62, 2048, 256, 0x8DC0, 0x8123}, {60, 128, 64, 0x80BA, 0x8065},
  };
  for (const StateCase& c : kStates) {
    LoadInes(c.mapper, c.prgKb, c.chrKb);
    if (HasFatalFailure()) return;
    PowerCycle();  // a second init on the same game
    Write(c.selectA, 2);
    std::vector<int> prg = PrgBanks(), chr = ChrBanks();
    char mirroring = Mirroring();
    FILE* state = std::tmpfile();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(SaveStateFile(state), 1);
    Write(c.otherA, 1);
    ASSERT_NE(PrgBanks(), prg) << c.mapper;
    std::rewind(state);
    ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
    std::fclose(state);
    EXPECT_EQ(PrgBanks(), prg) << c.mapper;
    EXPECT_EQ(ChrBanks(), chr) << c.mapper;
    EXPECT_EQ(Mirroring(), mirroring) << c.mapper;
  }
  Stop();
}

}  // namespace
