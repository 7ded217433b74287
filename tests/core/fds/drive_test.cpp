// The drive on the BIOS stand-in (timer IRQ, a read through the byte-transfer IRQ, a write
// two bytes behind the head), and the registers one by one: transfer and timer IRQ timing,
// peeking, rewinding, write conditions, eject, insert and side selection.
#include <gtest/gtest.h>

#include <string>

#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/ppu/video.h"
#include "cpu/cpu.h"
#include "fds_fixture.h"

namespace fds_test {
namespace {

class DriveTest : public DiskTest {
 protected:
  void SetUp() override {
    DiskTest::SetUp();
    ASSERT_NE(LoadDisk("drive.fds", Join({Header(6), Side(0), Side(1), Side(2), Side(3), Side(4), Side(5)})),
              nullptr);
    ClearIrq(IrqBoard | IrqDisk);  // the power-on reset request stays
  }
  void TearDown() override {
    FdsDiskWritten = 0;  // nothing of these changes is kept
    DiskTest::TearDown();
  }
  static void Write(uint32_t a, uint8_t v) { WriteHandlers[a](a, v); }
  static uint8_t Read(uint32_t a) { return ReadHandlers[a](a); }
  static bool Pending(int32_t irq) { return (Cpu.interruptRequests & irq) != 0; }
};

TEST_F(DriveTest, StandInBiosReadsAndWritesTheDiskThroughItsInterrupts) {
  Bytes before = SideNow(0);
  ASSERT_TRUE(RunStandIn());
  EXPECT_EQ(rom_harness::Peek(0x6104) & 7, 2);  // disk in, motor off: not ready
  // 1000 cycles of the timer in loop passes of 10 cycles, less the set-up after the start.
  int passes = rom_harness::Peek(0x6100) | rom_harness::Peek(0x6101) << 8;
  EXPECT_GE(passes, 97);
  EXPECT_LE(passes, 100);
  EXPECT_EQ(rom_harness::Peek(0x6102), 1);  // the timer alone
  for (int k = 0; k < 16; k++) EXPECT_EQ(rom_harness::Peek(uint16_t(0x6000 + k)), before[size_t(k)]) << k;
  EXPECT_EQ(rom_harness::Peek(0x6103), 16);
  // Two bytes went to the gap the drive skips after switching to write mode, the others
  // land two bytes behind the head.
  Bytes after = SideNow(0);
  for (int k = 0; k < 6; k++) EXPECT_EQ(after[size_t(16 + k)], 0x33 + 0x11 * k);
  after.erase(after.begin() + 16, after.begin() + 22);
  before.erase(before.begin() + 16, before.begin() + 22);
  EXPECT_EQ(after, before);
  EXPECT_EQ(FdsDiskWritten, 1);
}

TEST_F(DriveTest, ByteTransferInterruptComesOncePerByteAfterItsCountdown) {
  Write(0x4025, 0x06);  // rewind: the first byte 200 cycles away
  Write(0x4025, 0x85);  // IRQ on, read mode, motor
  CpuCycleHook(199);
  EXPECT_FALSE(Pending(IrqDisk));
  CpuCycleHook(1);
  EXPECT_TRUE(Pending(IrqDisk));
  EXPECT_EQ(Read(0x4031), FdsSides[0][0]);
  EXPECT_FALSE(Pending(IrqDisk));  // the read acknowledges
  CpuCycleHook(149);
  EXPECT_FALSE(Pending(IrqDisk));
  CpuCycleHook(3);
  EXPECT_TRUE(Pending(IrqDisk));
  ClearIrq(IrqDisk);
  CpuCycleHook(1000);
  EXPECT_FALSE(Pending(IrqDisk));  // one per reload
  EXPECT_EQ(Read(0x4031), FdsSides[0][1]);
  EXPECT_EQ(FdsDrive.position, 2);
  // Without the enable bit the countdown runs out silently.
  Write(0x4025, 0x05);
  CpuCycleHook(500);
  EXPECT_FALSE(Pending(IrqDisk));
}

TEST_F(DriveTest, TimerCountsCpuCyclesFromTheLatch) {
  struct Case {
    uint8_t control;
    int firstIrq;  // cycles until the first IRQ
    bool repeats;
  };
  const Case cases[] = {{0x02, 300, false}, {0x03, 300, true}, {0x01, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.control));
    ClearIrq(IrqBoard);
    Write(0x4020, 300 & 0xFF);
    Write(0x4021, 300 >> 8);
    Write(0x4022, c.control);
    if (!c.firstIrq) {
      CpuCycleHook(10000);
      EXPECT_FALSE(Pending(IrqBoard));
      continue;
    }
    CpuCycleHook(c.firstIrq - 1);
    EXPECT_FALSE(Pending(IrqBoard));
    CpuCycleHook(1);
    EXPECT_TRUE(Pending(IrqBoard));
    EXPECT_EQ(Read(0x4030) & 1, 1);
    EXPECT_FALSE(Pending(IrqBoard));  // reading the status acknowledges
    CpuCycleHook(300);
    EXPECT_EQ(Pending(IrqBoard), c.repeats);
    Write(0x4022, 0);
  }
  // Any write to the latch or the control acknowledges.
  RaiseIrq(IrqBoard);
  Write(0x4020, 0);
  EXPECT_FALSE(Pending(IrqBoard));
}

TEST_F(DriveTest, PeekingTheStatusAndDataChangesNothing) {
  Write(0x4025, 0x06);
  RaiseIrq(IrqBoard | IrqDisk);
  {
    PeekScope peek;
    EXPECT_EQ(Read(0x4030), 3);
    EXPECT_EQ(Read(0x4031), FdsSides[0][0]);
    EXPECT_EQ(Read(0x4031), FdsSides[0][0]);
  }
  EXPECT_TRUE(Pending(IrqBoard));
  EXPECT_EQ(FdsDrive.position, 0);
  EXPECT_EQ(Read(0x4030), 3);
  EXPECT_FALSE(Pending(IrqBoard | IrqDisk));
  EXPECT_EQ(Read(0x4033), 0x80);
}

TEST_F(DriveTest, ControlRewindsStepsBackAndSetsMirroring) {
  Write(0x4025, 0x45);
  for (int i = 0; i < 10; i++) Read(0x4031);
  EXPECT_EQ(FdsDrive.position, 10);
  Write(0x4025, 0x05);  // transfer off without CRC: two bytes back
  EXPECT_EQ(FdsDrive.position, 8);
  EXPECT_EQ(FdsDrive.transferCycles, 200);
  Write(0x4025, 0x47);  // bit 1: back to the side's start
  EXPECT_EQ(FdsDrive.position, 0);
  Write(0x4025, 0x45);
  Write(0x4025, 0x05);  // at the start the step back stops there
  EXPECT_EQ(FdsDrive.position, 0);
  EXPECT_EQ(Read(0x4031), FdsSides[0][0]);
  Write(0x4025, 0x0D);
  EXPECT_EQ(NametablePages[0], NametablePages[1]);  // horizontal
  Write(0x4025, 0x05);
  EXPECT_EQ(NametablePages[0], NametablePages[2]);  // vertical
}

TEST_F(DriveTest, DataWritesNeedWriteModeTheEnableBitAndADisk) {
  struct Case {
    const char* name;
    uint8_t enable4023;
    uint8_t control;
    bool ejected;
    bool lands;
  };
  const Case cases[] = {
      {"write mode, enabled", 1, 0x01, false, true},
      {"read mode", 1, 0x05, false, false},
      {"writes disabled", 0, 0x01, false, false},
      {"no disk", 1, 0x01, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FdsInsertedSide = c.ejected ? kFdsNoDisk : 0;
    FdsDiskWritten = 0;
    Write(0x4023, c.enable4023);
    Write(0x4025, 0x07);  // rewind in read mode
    Write(0x4025, c.control);
    FdsDrive.position = 40;
    FdsSides[0][38] = 0;
    for (int i = 0; i < 3; i++) Write(0x4024, uint8_t(0xA0 + i));  // two skipped in write mode
    uint8_t byte = FdsSides[0][38];
    EXPECT_EQ(byte == 0xA2, c.lands);
    EXPECT_EQ(FdsDiskWritten, c.lands ? 1 : 0);
  }
}

TEST_F(DriveTest, EjectInsertAndSideSelection) {
  EXPECT_EQ(FdsInsertedSide, 0);  // in the drive since power-on
  FdsSelectNextSide();
  EXPECT_STREQ(MessageText, "Eject disk before selecting.");
  FdsEjectInsertDisk();
  EXPECT_STREQ(MessageText, "Disk 0 Side A Ejected");
  EXPECT_EQ(FdsInsertedSide, kFdsNoDisk);
  EXPECT_EQ(Read(0x4032) & 7, 7);
  uint8_t last = Read(0x4031);
  EXPECT_EQ(Read(0x4031), last);  // no disk: the last byte, the head stays
  // Six sides, but only the first four can be chosen.
  const char* shown[] = {"Disk 0 Side B Selected", "Disk 1 Side A Selected", "Disk 1 Side B Selected",
                         "Disk 0 Side A Selected", "Disk 0 Side B Selected"};
  const int expected[] = {1, 2, 3, 0, 1};
  for (int i = 0; i < 5; i++) {
    FdsSelectNextSide();
    EXPECT_EQ(FdsSelectedSide, expected[i]);
    EXPECT_STREQ(MessageText, shown[i]);
  }
  FdsSelectNextSide();
  FdsSelectNextSide();
  FdsEjectInsertDisk();
  EXPECT_STREQ(MessageText, "Disk 1 Side B Inserted");
  EXPECT_EQ(FdsInsertedSide, 3);
  Write(0x4025, 0x07);
  Write(0x4025, 0x05);
  EXPECT_EQ(Read(0x4031), FdsSides[3][0]);
  EXPECT_EQ(Read(0x4032) & 7, 0);  // ready with the motor on
  CloseGame();
  FdsEjectInsertDisk();
  EXPECT_STREQ(MessageText, "Not FDS; can't eject disk.");
  FdsSelectNextSide();
  EXPECT_STREQ(MessageText, "Not FDS; can't select disk.");
}

TEST_F(DriveTest, RamAndBiosWindows) {
  Bytes bios = test_roms::ReadFile(test_roms::FixturePath("fds_bios.nes"));
  EXPECT_EQ(Read(0xE000), bios[0]);
  EXPECT_EQ(Read(0xFFFC), bios[0x1FFC]);
  Write(0x6000, 0x12);
  Write(0xDFFF, 0x34);
  EXPECT_EQ(Read(0x6000), 0x12);
  EXPECT_EQ(Read(0xDFFF), 0x34);
  Write(0xE000, 0x99);  // the BIOS is read-only
  EXPECT_EQ(Read(0xE000), bios[0]);
}

}  // namespace
}  // namespace fds_test
