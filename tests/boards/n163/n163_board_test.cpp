// The Namco 163-type board on numbered images (every 8 KB PRG bank and 1 KB CHR bank holds
// its own number): the register table, the name-table registers, iNES 210's differences, the
// IRQ counter's firing cycle and the sound RAM's data port with and without auto-increment
// and under a debugger peek.
#include <gtest/gtest.h>

#include "boards/mmc/mmc_support.h"
#include "boards/namco/namco163.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "cpu/cpu.h"

namespace {

using mmc_test::ChrAt;
using mmc_test::PrgAt;
using mmc_test::Write;

uint8_t Read(uint16_t address) { return ReadHandlers[address](address); }
bool IrqLine() { return (Cpu.interruptRequests & IrqBoard) != 0; }

// 128 KB PRG (16 banks of 8 KB), 128 KB CHR (128 banks of 1 KB).
void Load(int mapper) { mmc_test::LoadNumbered(mapper, 8, 16, 0, 0, "n163.nes"); }

class N163Board : public ::testing::Test {
 protected:
  void TearDown() override { CloseGame(); }
};

TEST_F(N163Board, RegisterTable) {
  Load(19);
  struct Case {
    uint16_t address;
    uint8_t value;
    bool prg;  // else CHR
    int where;  // CPU address or CHR page
    uint8_t expected;
  };
  const Case cases[] = {
      {0xE000, 0x05, true, 0x8000, 5},   {0xE000, 0xC7, true, 0x8000, 7},  // bits 6-7 not a bank
      {0xE800, 0xC6, true, 0xA000, 6},   {0xF000, 0x09, true, 0xC000, 9},
      {0xF7FF, 0x0A, true, 0xC000, 10},  {0xF000, 0x3F, true, 0xC000, 15},  // masked to the chip
      {0xE000, 0x00, true, 0xE000, 15},  // fixed last bank
      {0x8000, 0x11, false, 0, 0x11},    {0x87FF, 0x12, false, 0, 0x12},  {0x8800, 0x21, false, 1, 0x21},
      {0x9000, 0x31, false, 2, 0x31},    {0x9800, 0x41, false, 3, 0x41},  {0xA000, 0x51, false, 4, 0x51},
      {0xA800, 0x61, false, 5, 0x61},    {0xB000, 0x71, false, 6, 0x71},  {0xB800, 0x7F, false, 7, 0x7F},
  };
  for (const Case& c : cases) {
    Write(c.address, c.value);
    uint8_t got = c.prg ? PrgAt(uint16_t(c.where)) : ChrAt(c.where);
    EXPECT_EQ(got, c.expected) << std::hex << c.address << " := " << int(c.value);
  }
  EXPECT_EQ(Namco106E000High, 0x00);
  Write(0xE000, 0xC1);
  EXPECT_EQ(Namco106E000High, 0xC0);
  EXPECT_EQ(Namco106CiramEnable, 0xC0);  // from the $E800 write above
}

TEST_F(N163Board, ChrValuesFromE0FollowTheEnableBits) {
  Load(19);
  Write(0xE800, 0x00);  // both halves: name-table RAM selectable
  Write(0x8000, 0x03);
  Write(0xA000, 0x04);
  Write(0x8000, 0xE0);
  Write(0xA000, 0xE5);
  EXPECT_EQ(ChrAt(0), 3);  // kept
  EXPECT_EQ(ChrAt(4), 4);
  Write(0xE800, 0x40);  // pages 0-3 map ROM: the stored 0xE0 is re-applied
  EXPECT_EQ(ChrAt(0), 0xE0 & 0x7F);
  EXPECT_EQ(ChrAt(4), 4);
  Write(0xE800, 0x80);
  EXPECT_EQ(ChrAt(4), 0xE5 & 0x7F);
}

TEST_F(N163Board, NametableRegisters) {
  Load(19);
  // Power selects 0xFF everywhere: the second half of the console's name-table RAM.
  for (int i = 0; i < 4; i++) EXPECT_EQ(NametablePages[i], NametableRam + 1024) << i;
  Write(0xC000, 0xE0);
  Write(0xC800, 0xE1);
  Write(0xD000, 0x05);
  Write(0xDFFF, 0x85);  // 0x85 AND the 1 KB mask (127) = 5
  EXPECT_EQ(NametablePages[0], NametableRam);
  EXPECT_EQ(NametablePages[1], NametableRam + 1024);
  EXPECT_EQ(NametablePages[2], ChrChipData[0] + 5 * 1024);
  EXPECT_EQ(NametablePages[3], ChrChipData[0] + 5 * 1024);
  EXPECT_EQ(NametablePageIsRam & 0x0F, 0x03);
  EXPECT_EQ(PrgAt(0xC000), 0) << "name-table writes do not switch PRG";
}

TEST_F(N163Board, Mapper210IgnoresNametablesAndAlwaysMapsChr) {
  Load(210);
  uint8_t* before[4];
  for (int i = 0; i < 4; i++) before[i] = NametablePages[i];
  Write(0xC000, 0xE0);
  Write(0xD800, 0x05);
  for (int i = 0; i < 4; i++) EXPECT_EQ(NametablePages[i], before[i]) << i;
  Write(0xE800, 0x00);
  Write(0x8000, 0xE1);
  EXPECT_EQ(ChrAt(0), 0xE1 & 0x7F);
  Write(0xE000, 3);
  EXPECT_EQ(PrgAt(0x8000), 3);
  EXPECT_EQ(CpuCycleHook, nullptr);
}

TEST_F(N163Board, IrqFiresWhenTheCounterReaches7FFF) {
  Load(19);
  ASSERT_EQ(CpuCycleHook, Namco106Core_CpuCycleHook);
  Write(0x5000, 0xF0);
  Write(0x5800, 0xFF);  // enable, counter 0x7FF0
  EXPECT_EQ(Read(0x5000), 0xF0);
  EXPECT_EQ(Read(0x5800), 0x7F);
  CpuCycleHook(14);  // 0x7FFE: not yet
  EXPECT_FALSE(IrqLine());
  EXPECT_EQ(Namco106IrqCounter, 0x7FFE);
  CpuCycleHook(1);  // 0x7FFF
  EXPECT_TRUE(IrqLine());
  EXPECT_EQ(Namco106IrqEnable, 0);
  CpuCycleHook(500);  // holds there, counting stopped
  EXPECT_EQ(Namco106IrqCounter, 0x7FFF);
  Write(0x5800, 0x00);  // acknowledge
  EXPECT_FALSE(IrqLine());
  // An instruction that jumps past 0x7FFF still fires, and the counter is held at 0x7FFF.
  Write(0x5000, 0xFD);
  Write(0x5800, 0xFF);
  CpuCycleHook(7);
  EXPECT_TRUE(IrqLine());
  EXPECT_EQ(Namco106IrqCounter, 0x7FFF);
  // Disabled: no counting at all.
  Write(0x5000, 0x00);
  Write(0x5800, 0x00);
  CpuCycleHook(1000);
  EXPECT_EQ(Namco106IrqCounter, 0);
  EXPECT_FALSE(IrqLine());
}

TEST_F(N163Board, DataPortAutoIncrementAndPeek) {
  Load(19);
  Write(0xF800, 0x80);
  Write(0x4800, 0x11);
  Write(0x4FFF, 0x22);
  Write(0x4800, 0x33);
  EXPECT_EQ(Namco106SoundRam[0], 0x11);
  EXPECT_EQ(Namco106SoundRam[1], 0x22);
  EXPECT_EQ(Namco106SoundRam[2], 0x33);
  EXPECT_EQ(Namco106SoundAddr, 0x83);

  Write(0xF800, 0x80);
  EXPECT_EQ(mmc_test::PrgAt(0x4800), 0x11);  // a debugger peek leaves the port alone
  EXPECT_EQ(Namco106SoundAddr, 0x80);
  EXPECT_EQ(Read(0x4800), 0x11);
  EXPECT_EQ(Namco106SoundAddr, 0x81);
  EXPECT_EQ(Read(0x4C00), 0x22);
  EXPECT_EQ(Namco106SoundAddr, 0x82);

  Write(0xF800, 0x01);  // no auto-increment
  EXPECT_EQ(Read(0x4800), 0x22);
  EXPECT_EQ(Read(0x4800), 0x22);
  Write(0x4800, 0x44);
  EXPECT_EQ(Namco106SoundAddr, 0x01);
  EXPECT_EQ(Namco106SoundRam[1], 0x44);

  Write(0xF800, 0xFF);  // wraps within the 128 bytes, keeping bit 7
  Write(0x4800, 0x70);
  EXPECT_EQ(Namco106SoundRam[0x7F], 0x70);
  EXPECT_EQ(Namco106SoundAddr, 0x80);
}

TEST_F(N163Board, OnlyChannelRegistersAreDecoded) {
  Load(19);
  Write(0xF800, 0x80 | 0x38);  // 8 bytes below the first channel block
  for (int i = 0; i < 8; i++) Write(0x4800, 0xFF);
  for (int k = 0; k < 8; k++) EXPECT_EQ(Namco106Freq[k], 0) << k;
  // Channel 1: frequency 0x2ABCD, length 4 x (8 - 3) = 20, volume 9.
  const uint8_t block[8] = {0xCD, 0, 0xAB, 0, 0x0E | 0xE0, 0, 0x10, 0x39};
  Write(0xF800, 0x80 | 0x48);
  for (uint8_t b : block) Write(0x4800, b);
  EXPECT_EQ(Namco106Freq[1], 0x2ABCD);
  EXPECT_EQ(Namco106Length[1], 20);
  EXPECT_EQ(Namco106Volume[1], 9 * 576716);
  struct LengthCase {
    uint8_t reg4;
    int32_t length;
  } lengths[] = {{0xE0, 32}, {0xFC, 4}, {0x04, 28}, {0x1F, 4}};
  for (const LengthCase& c : lengths) {
    Write(0xF800, 0x4C);
    Write(0x4800, c.reg4);
    EXPECT_EQ(Namco106Length[1], c.length) << int(c.reg4);
  }
}

TEST_F(N163Board, BatteryKeepsWramAndSoundRamAcrossPower) {
  mmc_test::LoadNumbered(19, 8, 16, 0x02, 0, "n163b.nes");
  Namco106Wram[5] = 0x5A;
  Write(0xF800, 0x7F);
  Write(0x4800, 0x70);
  Write(0x6010, 0xA5);
  EXPECT_EQ(Read(0x6010), 0xA5);
  PowerUpConsole();
  EXPECT_EQ(Namco106Wram[5], 0x5A);
  EXPECT_EQ(Namco106Wram[0x10], 0xA5);
  EXPECT_EQ(Namco106SoundRam[0x7F], 0x70);
}

}  // namespace
