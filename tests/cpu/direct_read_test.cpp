// The plain interpreter's straight reads of program ROM: every change of the read handlers or
// of the page table shows at the very next access, as if each byte went through its handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/cartridge/cartridge.h"
#include "cpu_harness.h"

namespace {

uint8_t ReadSeventySeven(uint32_t) { return 0x77; }

// Two 32 KB banks, each starting with LDA $9000 / LDA $9000 / ...; the byte at 0x9000 is
// 0x11 in bank 0 and 0x22 in bank 1.
class DirectRead : public ::testing::Test {
 protected:
  void SetUp() override {
    cpu_test::ResetMachine();
    UnmapAllPages();
    rom_.assign(0x10000, 0xEA);
    for (uint32_t o = 0; o < 0x30; o += 3) {
      for (uint32_t bank : {0x0000u, 0x8000u}) {
        rom_[bank + o] = 0xAD;
        rom_[bank + o + 1] = 0x00;
        rom_[bank + o + 2] = 0x90;
      }
    }
    rom_[0x1000] = 0x11;
    rom_[0x9000] = 0x22;
    RegisterPrgChip(0, rom_.data(), uint32_t(rom_.size()), 0);
    MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
    SetPrgBank32kFromChip(0, 0x8000, 0);
    cpu_test::StartAt(0x8000);
  }
  void TearDown() override {
    DisableShadowHandlers();
    UnmapAllPages();
  }
  uint8_t LoadedByNextInstruction() {
    cpu_test::Step();
    return Cpu.A;
  }
  std::vector<uint8_t> rom_;
};

TEST_F(DirectRead, HandlerAndPageChangesShowAtTheNextAccess) {
  struct Case {
    const char* name;
    void (*change)();
    uint8_t expected;
  };
  const Case cases[] = {
      {"plain page", [] {}, 0x11},
      {"one address taken over", [] { MapReadRange(0x9000, 0x9000, ReadSeventySeven); }, 0x77},
      {"handed back", [] { MapReadRange(0x9000, 0x9000, ReadCpuPage); }, 0x11},
      {"bank switched", [] { SetPrgBank32kFromChip(0, 0x8000, 1); }, 0x22},
      {"bank switched back", [] { SetPrgBank32kFromChip(0, 0x8000, 0); }, 0x11},
      // Chip 5 is not registered: the page is unmapped and the read is open bus, the last
      // byte read (the operand's high byte).
      {"page unmapped", [] { SetPrgBank2kFromChip(5, 0x9000, 0); }, 0x90},
      {"page mapped again", [] { SetPrgBank2kFromChip(0, 0x9000, 2); }, 0x11},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(LoadedByNextInstruction(), c.expected) << c.name;
  }
}

uint8_t ReadNinetyOne(uint32_t) { return 0x91; }

// LDA $9100 with its address split over two pages, the second one's first byte behind a
// handler: each byte comes from its own page.
TEST_F(DirectRead, AnOperandSplitOverTwoPagesReadsEachThroughItsOwn) {
  rom_[0x07FE] = 0xAD;
  rom_[0x07FF] = 0x00;
  rom_[0x0800] = 0x90;  // what the page itself holds
  rom_[0x1100] = 0x33;
  MapReadRange(0x8800, 0x8800, ReadNinetyOne);
  cpu_test::StartAt(0x87FE);
  EXPECT_EQ(LoadedByNextInstruction(), 0x33);
}

TEST_F(DirectRead, ShadowTablesLeaveTheRealHandlersInChargeUntilCopiedBack) {
  ASSERT_TRUE(EnableShadowHandlers());
  // Both go to the shadow table.
  MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  MapReadRange(0x9000, 0x9000, ReadSeventySeven);
  EXPECT_EQ(LoadedByNextInstruction(), 0x11);
  DisableShadowHandlers();  // the shadow table becomes the real one
  EXPECT_EQ(LoadedByNextInstruction(), 0x77);
}

uint8_t ReadRamPlusOne(uint32_t address) { return uint8_t(cpu_test::Ram[address & 0x7FF] + 1); }
std::vector<uint32_t> RamWritesSeen;
void RecordRamWrite(uint32_t address, uint8_t value) {
  RamWritesSeen.push_back(address);
  WriteRam(address, value);
}

// Work RAM and its mirrors are direct pages too: a store and a load (STA abs / LDA abs at the
// same offset of RAM, through any two of its four mirrors) land in RAM as their handlers would,
// and a handler put over one address, or a new RAM block, shows at the very next access.
class DirectRam : public ::testing::Test {
 protected:
  void SetUp() override {
    cpu_test::ResetMachine();
    RamWritesSeen.clear();
    // STA $0B34 / LDA $1334 at 0x0600 in RAM itself, run from RAM.
    cpu_test::Poke(0x0600, {0x8D, 0x34, 0x0B, 0xAD, 0x34, 0x13});
  }
  void TearDown() override { SetRamBlock(cpu_test::Ram); }
  uint8_t StoreThenLoad(uint8_t value) {
    cpu_test::StartAt(0x0600);
    Cpu.A = value;
    cpu_test::Step();
    Cpu.A = 0;
    cpu_test::Step();
    return Cpu.A;
  }
};

TEST_F(DirectRam, StoresAndLoadsThroughTheMirrorsReachRam) {
  EXPECT_EQ(StoreThenLoad(0x5A), 0x5A);
  EXPECT_EQ(cpu_test::Ram[0x334], 0x5A);
}

TEST_F(DirectRam, AHandlerOverOneAddressSeesTheNextAccess) {
  MapReadRange(0x1334, 0x1334, ReadRamPlusOne);
  MapWriteRange(0x0B34, 0x0B34, RecordRamWrite);
  EXPECT_EQ(StoreThenLoad(0x10), 0x11);
  EXPECT_EQ(RamWritesSeen, std::vector<uint32_t>{0x0B34});
  MapReadRange(0x1334, 0x1334, ReadRamMirrored);
  MapWriteRange(0x0B34, 0x0B34, WriteRamMirrored);
  EXPECT_EQ(StoreThenLoad(0x20), 0x20);
  EXPECT_EQ(RamWritesSeen.size(), 1u);
}

TEST_F(DirectRam, ANewRamBlockIsReadAndWrittenAtOnce) {
  uint8_t other[kRamSize] = {};
  std::copy(cpu_test::Ram, cpu_test::Ram + kRamSize, other);  // the program comes along
  SetRamBlock(other);
  EXPECT_EQ(StoreThenLoad(0x77), 0x77);
  EXPECT_EQ(other[0x334], 0x77);
  EXPECT_EQ(cpu_test::Ram[0x334], 0x00);
}

}  // namespace
