// The behaviours particular to single MMC3-derived boards: locking and guarded outer
// registers, ports that reset the chip, fetch-driven CHR latches and name tables,
// protection reads, extra WRAM, an IRQ with no enable port, and state round trips of the
// boards' own records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "boards/board_inits.h"
#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/states/save_state.h"
#include "cpu/cpu.h"
#include "mmc3x_support.h"

namespace {

using mmc3x_test::ChrBanks;
using mmc3x_test::Mirroring;
using mmc3x_test::Peek;
using mmc3x_test::PrgBanks;
using mmc3x_test::Write;

// The first write at $6000-$7FFF sets the outer register and locks it; later writes reach
// the WRAM until a reset.
TEST(Mmc3DerivedQuirks, Mapper52LocksItsOuterRegister) {
  mmc3x_test::LoadInes(52, 1024, 1024);
  Write(0x6000, 0x5E);
  ASSERT_EQ(PrgBanks(), (std::vector<int>{96, 97, 110, 111}));
  Write(0x6000, 0x00);
  Write(0x6123, 0xAB);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{96, 97, 110, 111}));
  EXPECT_EQ(Peek(0x6000), 0x00);
  EXPECT_EQ(Peek(0x6123), 0xAB);
  ResetConsole();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 30, 31}));
  Write(0x6000, 0x0A);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{32, 33, 46, 47}));
  mmc3x_test::Stop();
}

// Writing $5007 resets the chip's registers; with it 0 the ports decode as a plain MMC3.
TEST(Mmc3DerivedQuirks, Mapper215Port5007ResetsAndUnscrambles) {
  mmc3x_test::LoadInes(215, 512, 512);
  Write(0xA000, 0x04);  // command 6 through the scramble
  Write(0x8001, 9);
  ASSERT_EQ(Mmc3BankRegs[6], 9);
  Write(0x5007, 0);
  EXPECT_EQ(Mmc3BankRegs[6], 0);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{32, 33, 62, 63}));
  Write(0x8000, 6);
  Write(0x8001, 3);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{35, 33, 62, 63}));
  Write(0xA000, 1);  // plain mirroring port now
  EXPECT_EQ(Mirroring(), "H");
  mmc3x_test::Stop();
}

// Pattern fetches of tiles $FD and $FE switch both halves; a register value of 0 is the RAM.
TEST(Mmc3DerivedQuirks, Mapper165FetchLatch) {
  mmc3x_test::LoadInes(165, 512, 128);
  Write(0x8000, 1);
  Write(0x8001, 0x0C);
  Write(0x8000, 4);
  Write(0x8001, 0x10);
  // Latched on 0xFD: R1 and R4 do not show yet.
  EXPECT_EQ(ChrBanks(), (std::vector<int>{0x1000, 0x1001, 0x1002, 0x1003, 4, 5, 6, 7}));
  ASSERT_NE(PpuAddressHook, nullptr);
  PpuAddressHook(0x1FE8);
  EXPECT_EQ(ChrBanks(), (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19}));
  PpuAddressHook(0x0FE0);  // not a latch address
  PpuAddressHook(0x1FC8);
  EXPECT_EQ(ChrBanks(), (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19}));
  PpuAddressHook(0x1FD8);
  EXPECT_EQ(ChrBanks(), (std::vector<int>{0x1000, 0x1001, 0x1002, 0x1003, 4, 5, 6, 7}));
  // The RAM takes pattern data.
  Mmc3ChrRam[5] = 0x3C;
  EXPECT_EQ(ChrPages[0][5], 0x3C);
  mmc3x_test::Stop();
}

// TLSROM: the name tables follow bit 7 of the CHR bank at the page last fetched.
TEST(Mmc3DerivedQuirks, TlsromNameTablesFromChrBit7) {
  mmc3x_test::StartUnif(InitBoardTLSROM, 512, 256);
  ASSERT_NE(PpuAddressHook, nullptr);
  PpuAddressHook(0x2000);  // page 0
  EXPECT_EQ(Mirroring(), "0");
  Write(0x8000, 0);
  Write(0x8001, 0x80);
  EXPECT_EQ(Mirroring(), "1");  // at once, without another fetch
  PpuAddressHook(0x2800);       // page 2: R1 = 2, bit 7 clear
  EXPECT_EQ(Mirroring(), "0");
  PpuAddressHook(0x2400);  // page 1: R0 | 1 = 0x81
  EXPECT_EQ(Mirroring(), "1");
  Write(0xA000, 0);  // only recorded
  EXPECT_EQ(Mirroring(), "1");
  EXPECT_EQ(Mmc3Mirroring, 0);
  mmc3x_test::Stop();
}

TEST(Mmc3DerivedQuirks, Mapper208ProtectionXor) {
  mmc3x_test::LoadInes(208, 128, 256);
  Write(0x5000, 0x00);
  Write(0x5800, 0x00);
  EXPECT_EQ(Peek(0x5800), 0x59);
  Write(0x5000, 0x49);  // row 4, column 9
  Write(0x5803, 0x01);
  EXPECT_EQ(Peek(0x5803), 0x01);
  EXPECT_EQ(Peek(0x5FFB), 0x01);
  mmc3x_test::Stop();
}

// No register enables the IRQ: it runs from power on, and again after a soft reset.
TEST(Mmc3DerivedQuirks, Board8237IrqFromPowerOn) {
  mmc3x_test::StartUnif(InitBoard8237, 256, 256);
  ClearIrq(IrqBoard);
  ASSERT_NE(ScanlineHook, nullptr);
  ScanlineHook();  // latch 0: every clock
  EXPECT_NE(Cpu.interruptRequests & IrqBoard, 0);
  Write(0xE000, 0);
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  Write(0xF000, 3);  // the counter itself
  ScanlineHook();
  ScanlineHook();
  EXPECT_EQ(Cpu.interruptRequests & IrqBoard, 0);
  ScanlineHook();
  EXPECT_NE(Cpu.interruptRequests & IrqBoard, 0);
  ClearIrq(IrqBoard);
  ASSERT_NE(mmc3x_test::UnifCartridge()->reset, nullptr);
  mmc3x_test::UnifCartridge()->reset();
  EXPECT_EQ(Mmc3IrqEnable, 1);
  mmc3x_test::Stop();
}

TEST(Mmc3DerivedQuirks, ProtectionReads) {
  mmc3x_test::StartUnif(InitBoardH2288, 256, 256);
  Cpu.dataBus = 0xF0;
  EXPECT_EQ(Peek(0x5100), 0xF0);  // even with A8: bit 0 low
  EXPECT_EQ(Peek(0x5101), 0xF1);
  EXPECT_EQ(Peek(0x5000), 0xF1);
  mmc3x_test::Stop();

  mmc3x_test::LoadInes(187, 256, 256);
  const uint8_t kProtection[4] = {0x83, 0x83, 0x42, 0x00};
  for (uint8_t index : {0, 1, 2, 3, 6}) {
    Write(0x5101, index);
    EXPECT_EQ(Peek(0x5ABC), kProtection[index & 3]);
  }
  mmc3x_test::Stop();
}

// iNES 254: WRAM reads come back XORed with the $A001 value until $8000 is written.
TEST(Mmc3DerivedQuirks, Mapper254WramXorUntilCommand) {
  mmc3x_test::LoadInes(254, 128, 128);
  Write(0xA001, 0x0F);
  Write(0x6000, 0x30);
  EXPECT_EQ(Peek(0x6000), 0x3F);
  Write(0x8000, 0);
  EXPECT_EQ(Peek(0x6000), 0x30);
  mmc3x_test::Stop();
}

// iNES 198 and 199: 4 KB of extra WRAM at $5000, apart from the 8 KB at $6000, with a
// record of its own.
TEST(Mmc3DerivedQuirks, ExtraWramAt5000) {
  for (int mapper : {198, 199}) {
    SCOPED_TRACE(mapper);
    mmc3x_test::LoadInes(mapper, 512, 256);
    Write(0x5123, 0x77);
    Write(0x6123, 0x11);
    EXPECT_EQ(Peek(0x5123), 0x77);
    EXPECT_EQ(Peek(0x6123), 0x11);
    bool found = false;
    for (const std::string& tag : mmc3x_test::ExtraTags()) found = found || tag == "WRTW";
    EXPECT_TRUE(found);
    mmc3x_test::Stop();
  }
}

// iNES 45: once E3 bit 6 is set the registers stay and the WRAM takes the writes.
TEST(Mmc3DerivedQuirks, Mapper45LockOpensTheWram) {
  mmc3x_test::LoadInes(45, 512, 256);
  for (uint8_t v : {0x00, 0x10, 0x00, 0x40}) Write(0x6000, v);
  ASSERT_EQ(PrgBanks(), (std::vector<int>{16, 17, 62, 63}));
  Write(0x6000, 0x22);
  EXPECT_EQ(Peek(0x6000), 0x22);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{16, 17, 62, 63}));
  ResetConsole();
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 62, 63}));
  mmc3x_test::Stop();
}

// A state saved and loaded again brings back the boards' own records: outer registers,
// CHR RAM, the fetch latch, the FK23C low CHR bits, the extra WRAM.
TEST(Mmc3DerivedQuirks, StateRoundTripOfTheBoardRecords) {
  struct Case {
    int mapper;
    uint32_t prgKb, chrKb;
    std::vector<std::pair<uint16_t, uint8_t>> writes;
  } const kCases[] = {
      {165, 512, 128, {{0x8000, 1}, {0x8001, 0x0C}}},
      {198, 512, 256, {{0x5010, 0x5A}, {0x8000, 2}, {0x8001, 0x0A}}},
      {45, 512, 256, {{0x6000, 0x40}, {0x6000, 0x20}}},
      {37, 512, 256, {{0x6000, 0x04}}},
      {118, 512, 256, {{0x8000, 0}, {0x8001, 0x80}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mapper);
    mmc3x_test::LoadInes(c.mapper, c.prgKb, c.chrKb);
    for (const auto& w : c.writes) Write(w.first, w.second);
    if (c.mapper == 165) PpuAddressHook(0x1FE0);
    if (c.mapper == 118) PpuAddressHook(0x2000);
    if (Mmc3ChrRam != nullptr) Mmc3ChrRam[0x21] = 0x99;
    std::vector<int> prg = PrgBanks(), chr = ChrBanks();
    std::string mirroring = Mirroring();
    uint8_t extra5010 = Peek(0x5010);
    std::vector<uint8_t> outer(Mmc3ExtraRegs, Mmc3ExtraRegs + 8);

    FILE* state = std::tmpfile();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(SaveStateFile(state), 1);
    // Move everything away, as the game would go on to do.
    Write(0x6000, 0x02);
    Write(0x5010, 0x00);
    Write(0x8000, 1);
    Write(0x8001, 0x30);
    if (PpuAddressHook != nullptr) PpuAddressHook(c.mapper == 165 ? 0x1FD0 : 0x2C00);
    if (Mmc3ChrRam != nullptr) Mmc3ChrRam[0x21] = 0;
    std::rewind(state);
    ASSERT_EQ(LoadStateFile(state, STATE_LOAD_PLAIN), 1);
    std::fclose(state);

    EXPECT_EQ(std::vector<uint8_t>(Mmc3ExtraRegs, Mmc3ExtraRegs + 8), outer);
    EXPECT_EQ(PrgBanks(), prg);
    EXPECT_EQ(ChrBanks(), chr);
    if (c.mapper == 198) {
      EXPECT_EQ(Peek(0x5010), extra5010);
    }
    if (c.mapper == 118) {
      EXPECT_EQ(Mirroring(), mirroring);
    }
    if (Mmc3ChrRam != nullptr) {
      EXPECT_EQ(Mmc3ChrRam[0x21], 0x99);
    }
    mmc3x_test::Stop();
  }
}

}  // namespace
