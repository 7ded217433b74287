// Line counters of iNES 117, 183 and 222 (the hook call on which each fires), and the quirks
// of the small boards: iNES 95's fetch-following one-screen page, iNES 163's mid-frame CHR,
// iNES 186's registers, iNES 216's serial port, KONAMI-QTAI and MARIO1-MALEE2 memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boards/board_inits.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/ppu/ppu.h"
#include "cpu/cpu.h"
#include "support/board_test.h"

namespace {

using namespace board_test;

// Lines (ScanlineHook calls) until the board raises its IRQ; 0 when it does not within max.
int LinesUntilIrq(int max) {
  for (int line = 1; line <= max; line++) {
    ScanlineHook();
    if (IrqLine()) return line;
  }
  return 0;
}

TEST(SmallBoardIrq, Mapper117NeedsEnableAndArmAndFiresOnce) {
  LoadInes(117, 256, 64);
  Write(0xC001, 5);
  Write(0xC003, 0);
  EXPECT_EQ(LinesUntilIrq(20), 0) << "armed but not enabled";
  Write(0xE000, 1);
  Write(0xC003, 0);
  EXPECT_EQ(LinesUntilIrq(20), 5);
  Write(0xC002, 0);
  EXPECT_FALSE(IrqLine());
  EXPECT_EQ(LinesUntilIrq(20), 0) << "disarmed after firing";
  Write(0xC003, 0);
  EXPECT_EQ(LinesUntilIrq(20), 5) << "re-armed from the latch";
  Write(0xE000, 0);
  EXPECT_FALSE(IrqLine()) << "$E000 acknowledges";
  Write(0xC001, 0);
  Write(0xE000, 1);
  Write(0xC003, 0);
  EXPECT_EQ(LinesUntilIrq(300), 0) << "latch 0 never fires";
}

TEST(SmallBoardIrq, Mapper183FiresAt238Or254) {
  LoadInes(183, 256, 64);
  EXPECT_EQ(Peek(0x6000), 0) << "PRG bank 0 at $6000";
  Write(0xF008, 1);
  EXPECT_EQ(LinesUntilIrq(300), 238);
  Write(0xF000, 0);
  Write(0xF004, 0);
  Write(0xF008, 1);
  EXPECT_FALSE(IrqLine());
  Write(0xF00C, 0);
  EXPECT_EQ(LinesUntilIrq(300), 254);
  Write(0xF000, 0);
  Write(0xF004, 0);
  Write(0xF00C, 0);
  Write(0xF008, 0);
  EXPECT_EQ(LinesUntilIrq(300), 0) << "disabled";
  Write(0xF008, 1);
  EXPECT_EQ(LinesUntilIrq(300), 238) << "$F008 with 0 cancelled the prescale";
  Write(0xF000, 0x0E);
  Write(0xF004, 0x0E);
  Write(0xF008, 1);
  EXPECT_EQ(LinesUntilIrq(300), 256 - 0xEE + 238) << "counter from $EE wraps through 0";
}

TEST(SmallBoardIrq, Mapper222Fires40LinesAfter200) {
  LoadInes(222, 256, 64);
  Write(0xF000, 200);
  EXPECT_EQ(LinesUntilIrq(300), 40);
  ClearIrq(IrqBoard);
  EXPECT_EQ(LinesUntilIrq(300), 0) << "fires once";
  Write(0xF000, 0);
  EXPECT_FALSE(IrqLine());
  EXPECT_EQ(LinesUntilIrq(300), 0) << "0 disables";
}

TEST(SmallBoardQuirks, Mapper95ScreenFollowsTheLastFetchedPage) {
  LoadInes(95, 256, 64);
  Write(0x8000, 0);
  Write(0x8001, 0x00);  // page 0-1: screen 0
  Write(0x8000, 2);
  Write(0x8001, 0x21);  // page 4: bit 5, screen 1
  PpuAddressHook(0x0010);
  EXPECT_EQ(Mirroring(), '0');
  PpuAddressHook(0x1010);
  EXPECT_EQ(Mirroring(), '1');
  PpuAddressHook(0x0400);
  EXPECT_EQ(Mirroring(), '0');
  PpuAddressHook(0x2400);  // nametable fetches do not choose a page
  EXPECT_EQ(Mirroring(), '0');
  Write(0x8000, 0);
  Write(0x8001, 0x20);  // the page fetched last now says screen 1
  EXPECT_EQ(Mirroring(), '1');
  Write(0x8001, 0x00);
  PpuAddressHook(0x0000);
  EXPECT_EQ(Mirroring(), '0') << "the sync's own switch is remembered";
}

TEST(SmallBoardQuirks, Mapper163SecondHalfOfChrFromLine128) {
  LoadInes(163, 512, 64);
  Write(0x5000, 0x80);
  const std::vector<int> whole = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int line = 0; line <= 126; line++) {
    CurrentScanline = line;
    ScanlineHook();
  }
  EXPECT_EQ(ChrBanks(), whole);
  CurrentScanline = 127;
  ScanlineHook();
  EXPECT_EQ(ChrBanks(), (std::vector<int>{4, 5, 6, 7, 4, 5, 6, 7}));
  Write(0x5000, 0x80);
  EXPECT_EQ(ChrBanks(), whole) << "the next write maps 8 KB again";
  Write(0x5000, 0x00);
  ScanlineHook();
  EXPECT_EQ(ChrBanks(), whole) << "R1 bit 7 clear";
}

TEST(SmallBoardQuirks, Mapper164WorkRam) {
  LoadInes(164, 512, 64);
  Write(0x6123, 0x5A);
  EXPECT_EQ(Peek(0x6123), 0x5A);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{60, 61, 62, 63})) << "a RAM write is no register write";
}

TEST(SmallBoardQuirks, Mapper186Registers) {
  LoadInes(186, 256, 64);
  EXPECT_EQ(Read(0x4200), 0x00);
  EXPECT_EQ(Read(0x4202), 0x40);
  EXPECT_EQ(Read(0x4210), 0xFF);
  Write(0x4400, 0x11);
  Write(0x4EFF, 0x22);
  EXPECT_EQ(Read(0x4400), 0x11);
  EXPECT_EQ(Read(0x4EFF), 0x22);
  // The 32384-byte WRAM: bank 3 is masked to 2, so no window reaches past its end.
  Write(0x6000, 0x33);
  Write(0x4200, 0x80);  // bank 2
  Write(0x6000, 0x44);
  Write(0x4200, 0xC0);  // bank 3 masked to 2
  EXPECT_EQ(Peek(0x6000), 0x44);
  Write(0x4200, 0x00);
  EXPECT_EQ(Peek(0x6000), 0x33);
}

TEST(SmallBoardQuirks, Mapper216SerialPort) {
  LoadInes(216, 256, 64);
  Write(0x5000, 0);
  std::vector<int> bits;
  for (int i = 0; i < 8; i++) bits.push_back(Read(0x5000));
  EXPECT_EQ(bits, (std::vector<int>{0, 0, 0, 0, 0x40, 0, 0, 0})) << "0x10, lowest bit first";
  EXPECT_EQ(Peek(0x5000), 1) << "looking does not move the port";
  EXPECT_EQ(Read(0x5000), 1) << "sum 8 + 4 + 2 + 1, bit 0";
  EXPECT_EQ(Read(0x5000), 0) << "steps to the next byte";
  EXPECT_EQ(Read(0x5000), 0);
  // With the limit 0x20 the port reports 0x60 after byte 0x20.
  Write(0x5000, 0);
  Write(0x5000, 0x20);
  Write(0x5000, 0);  // resets the limit to 0x80 and keeps command 0
  int steps = 0;
  for (int guard = 0; guard < 2000; guard++) {
    uint8_t v = Read(0x5000);
    if (v == 0x60) break;
    steps++;
  }
  // 128 steps of ten reads; then the byte past the table (read as 0) gives its eight bits
  // and its sum before the end mark.
  EXPECT_EQ(steps, 128 * 10 + 9);
  EXPECT_EQ(Read(0x5000), 0x60) << "stays at the end";
  Write(0x5000, 0x40);
  EXPECT_EQ(Read(0x5000), 0x40);
  EXPECT_EQ(Read(0x5000), 0x40);
  Write(0x5000, 0x20);
  EXPECT_EQ(Read(0x5000), 0x40) << "(0x20 << 1) XOR 0x20, bit 6";
}

TEST(SmallBoardQuirks, KonamiQtaiMemoryAndChr) {
  StartUnif(InitBoardKONAMIQTAI, 256, 128, 128);
  CartridgeInfo* info = UnifCartridge();
  ASSERT_NE(info->batteryData[0], nullptr);
  EXPECT_EQ(info->batterySize[0], 4096u);
  EXPECT_EQ(Peek(0xE000), 0x80 + 15) << "last bank of PRG chip 1";
  Write(0x8200, 0x45);  // R2: chip 1 bank 5
  Write(0x8300, 0x07);  // R3: chip 0 bank 7
  Write(0x8C00, 0x5A);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0x85, 7, 0, 0x8F}));
  EXPECT_EQ(Peek(0xDC00), 0x5A) << "register 12 reads back";
  Write(0x8500, 0x43);  // R5 bit 6: CHR ROM 4 KB bank 3 at $1000
  EXPECT_EQ(ChrBanks()[4], 12);
  Write(0x8A00, 1);
  EXPECT_EQ(Mirroring(), 'V');
  // Battery RAM survives a power cycle; the plain RAM is cleared by it.
  Write(0x6000, 0x12);
  Write(0x7000, 0x34);
  ResetHandlerTables();
  info->power();
  EXPECT_EQ(Peek(0x6000), 0x12);
  EXPECT_EQ(Peek(0x7000), 0x00);
  std::vector<std::string> tags = ExtraTags();
  EXPECT_NE(std::find(tags.begin(), tags.end(), "WRAM"), tags.end());
  EXPECT_NE(std::find(tags.begin(), tags.end(), "CHRR"), tags.end());
  Stop();
  StartUnif(InitBoardKONAMIQTAI, 256, 0, 128);
  tags = ExtraTags();
  EXPECT_EQ(std::count(tags.begin(), tags.end(), "CHRR"), 1) << "the loader's CHR RAM keeps its tag";
  Stop();
}

TEST(SmallBoardQuirks, Mario1Malee2Memory) {
  StartUnif(InitBoardMARIO1MALEE2, 32, 8, 8);
  EXPECT_EQ(Peek(0x6000), 0x80) << "second PRG chip at $6000";
  Write(0x6000, 0x12);
  EXPECT_EQ(Peek(0x6000), 0x80) << "read-only";
  Write(0x7000, 0x34);
  EXPECT_EQ(Peek(0x7000), 0x34);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(QueryReadHandler(0x6800), QueryReadHandler(0x5000)) << "$6800 unmapped";
  EXPECT_EQ(QueryReadHandler(0x7800), QueryReadHandler(0x5000)) << "$7800 unmapped";
  Stop();
}

}  // namespace
