// The register file at $2000-$2007 (and its mirrors), object memory and sprite DMA.
#include <algorithm>
#include <cstring>

#include "core/states/state_var.h"

#include "ppu_fixture.h"

namespace ppu_test {
namespace {

using RegisterTest = PpuTest;

struct AddressCase {
  const char* name;
  std::vector<std::pair<uint32_t, uint8_t>> writes;
  uint32_t temp, vram;
  uint8_t fineX, toggle;
};

TEST_F(RegisterTest, ScrollAndAddressWritesBuildTempAndVramAddress) {
  const AddressCase cases[] = {
      {"control nametable bits", {{0x2000, 0x03}}, 0x0C00, 0, 0, 0},
      {"scroll first write", {{0x2005, 0x7D}}, 0x000F, 0, 5, 1},
      {"scroll pair", {{0x2005, 0x7D}, {0x2005, 0x5E}}, 0x616F, 0, 5, 0},
      // Fine Y bit 2 of the first 0x2006 write is dropped (only 6 bits are kept).
      {"address pair", {{0x2006, 0xFF}, {0x2006, 0x12}}, 0x3F12, 0x3F12, 0, 0},
      {"address keeps control bits", {{0x2000, 0x02}, {0x2006, 0x21}, {0x2006, 0x08}},
       0x2108, 0x2108, 0, 0},
      // $3FFD mirrors $2005.
      {"mirror of 0x2005", {{0x3FFD, 0x08}}, 0x0001, 0, 0, 1},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.name);
    PpuPower();
    FineX = 0;  // power leaves fine X as it was
    for (auto [a, v] : c.writes) Write(a, v);
    EXPECT_EQ(TempAddress, c.temp);
    EXPECT_EQ(VramAddress, c.vram);
    EXPECT_EQ(FineX, c.fineX);
    EXPECT_EQ(WriteToggle, c.toggle);
  }
}

TEST_F(RegisterTest, StatusReadClearsVblankAndToggleExceptUnderPeek) {
  Write(0x2005, 0x10);  // toggle := 1, latch := 0x10
  Write(0x2001, 0x1F);  // latch 0x1F: its low five bits come back with the status
  PpuStatus = 0xC0;
  {
    PeekScope peek;
    EXPECT_EQ(Read(0x2002), 0xDF);
  }
  EXPECT_EQ(PpuStatus, 0xC0);
  EXPECT_EQ(WriteToggle, 1);
  EXPECT_EQ(Read(0x3FFA), 0xDF);  // mirror of $2002
  EXPECT_EQ(PpuStatus, 0x40);
  EXPECT_EQ(WriteToggle, 0);
  EXPECT_EQ(PpuLatch, 0xDF);
  EXPECT_EQ(Read(0x2000), 0xDF);  // write-only registers read the latch
}

TEST_F(RegisterTest, NmiEnableDuringVblankRequestsDelayedNmiOnce) {
  PpuStatus = 0x80;
  Write(0x2000, 0x80);
  EXPECT_TRUE(Cpu.interruptRequests & ReqNmiDelayed);
  Cpu.interruptRequests = 0;
  Write(0x2000, 0x80);  // already on: nothing
  EXPECT_EQ(Cpu.interruptRequests, 0);
  Write(0x2000, 0x00);
  Read(0x2002);  // flag cleared: enabling gives nothing
  Write(0x2000, 0x80);
  EXPECT_EQ(Cpu.interruptRequests, 0);
}

TEST_F(RegisterTest, PaletteWritesAndMirrors) {
  struct Case {
    uint32_t address;
    std::vector<int> changed;  // entries that become 0x2A (value 0xEA masked to 6 bits)
  };
  const Case cases[] = {
      {0x3F00, {0, 4, 8, 12}}, {0x3F10, {0, 4, 8, 12}}, {0x3F04, {}},
      {0x3F1C, {}},            {0x3F11, {17}},          {0x3F05, {5}},
      {0x3FE3, {3}},           {0x3F3F, {31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::memset(PaletteRam, 0, sizeof PaletteRam);
    uint8_t value = 0xEA;
    PokeVram(c.address, &value, 1);
    for (int i = 0; i < 32; i++) {
      bool expected = std::find(c.changed.begin(), c.changed.end(), i) != c.changed.end();
      EXPECT_EQ(PaletteRam[i], expected ? 0x2A : 0) << "entry " << i;
    }
  }
}

TEST_F(RegisterTest, DataReadsAreDelayedAlsoForPalette) {
  nametables_[3][0x300] = 0x77;  // $2F00: what sits under $3F00
  nametables_[1][0x005] = 0x55;
  chr_[0x1234] = 0x99;
  PaletteRam[0] = 0x21;
  Write(0x2006, 0x3F);
  Write(0x2006, 0x00);
  PpuDataBuffer = 0x11;
  EXPECT_EQ(Read(0x2007), 0x11);
  EXPECT_EQ(Read(0x2007), 0x77);
  // +32 per access with $2000 bit 2.
  Write(0x2000, 0x04);
  Write(0x2006, 0x24);
  Write(0x2006, 0x05);
  Read(0x2007);
  EXPECT_EQ(VramAddress, 0x2425u);
  EXPECT_EQ(PpuDataBuffer, 0x55);
  Write(0x2000, 0x00);
  Write(0x2006, 0x12);
  Write(0x2006, 0x34);
  Read(0x2007);
  EXPECT_EQ(Read(0x2007), 0x99);
  {
    PeekScope peek;  // the debugger's look changes nothing
    uint32_t address = VramAddress;
    uint8_t buffer = PpuDataBuffer;
    EXPECT_EQ(Read(0x2007), buffer);
    EXPECT_EQ(VramAddress, address);
    EXPECT_EQ(PpuDataBuffer, buffer);
  }
}

TEST_F(RegisterTest, DataWritesHonourWritableFlags) {
  ChrPageIsRam = 0xFE;       // page 0 is ROM
  NametablePageIsRam = 0x0D;  // page 1 is ROM
  uint8_t value = 0x5C;
  PokeVram(0x0010, &value, 1);
  PokeVram(0x0410, &value, 1);
  PokeVram(0x2410, &value, 1);
  PokeVram(0x2810, &value, 1);
  PokeVram(0x3C10, &value, 1);  // mirrors page 3
  EXPECT_EQ(chr_[0x0010], 0);
  EXPECT_EQ(chr_[0x0410], 0x5C);
  EXPECT_EQ(nametables_[1][0x10], 0);
  EXPECT_EQ(nametables_[2][0x10], 0x5C);
  EXPECT_EQ(nametables_[3][0x10], 0x5C);
}

TEST_F(RegisterTest, OamWritesFollowTheWriteCountThenTheAddress) {
  SpriteRam[0] = 0xEE;
  Write(0x2003, 0x23);
  for (int i = 0; i < 8; i++) Write(0x2004, uint8_t(0xA0 + i));
  // Five writes land at 3-7 by the count, the later ones at $28 on by the address.
  EXPECT_EQ(SpriteRam[2], 0);
  for (int i = 0; i < 5; i++) EXPECT_EQ(SpriteRam[3 + i], 0xA0 + i);
  for (int i = 0; i < 3; i++) EXPECT_EQ(SpriteRam[0x28 + i], 0xA5 + i);
  EXPECT_EQ(SpriteRam[0x23], 0);
  EXPECT_EQ(OamAddress, 0x2B);
  // Once the count has wrapped past 255 back below 8, writes go to the first row again; an
  // address below 8 with the count at 8 or more drops the byte.
  Write(0x2003, 0x00);
  SpriteWriteCount = 8;
  Write(0x2004, 0x11);
  EXPECT_EQ(SpriteRam[0], 0xEE);
  EXPECT_EQ(OamAddress, 1);
}

TEST_F(RegisterTest, SpriteDmaCopiesPageTwoAndCosts512Cycles) {
  for (int i = 0; i < 256; i++) ram_[0x200 + i] = uint8_t(i ^ 0x5A);
  uint32_t before = CpuTimestamp;
  int32_t budget = Cpu.cycleBudget;
  Write(0x4014, 0x02);
  EXPECT_EQ(CpuTimestamp - before, 512u);
  EXPECT_EQ(budget - Cpu.cycleBudget, 512 * kCpuCycleUnits);
  for (int i = 0; i < 256; i++) ASSERT_EQ(SpriteRam[i], uint8_t(i ^ 0x5A)) << i;
}

TEST_F(RegisterTest, StateAddressesRoundTripAndRestoredValuesAreMasked) {
  VramAddress = 0x12345;
  TempAddress = 0x2ABC;
  PpuSaveAddresses();
  EXPECT_EQ(SavedVramAddress, 0x2345);
  VramAddress = TempAddress = 0;
  FineX = 0xFF;
  ShortLineToggle = 0x37;
  PaletteRam[3] = 0xFF;
  PpuStatus = 0xFF;
  PpuRestoreAddresses(0);
  EXPECT_EQ(VramAddress, 0x2345u);
  EXPECT_EQ(TempAddress, 0x2ABCu);
  EXPECT_EQ(FineX, 7);
  EXPECT_EQ(ShortLineToggle, 1);
  EXPECT_EQ(PaletteRam[3], 0x3F);
  EXPECT_EQ(PpuStatus, 0xE0);
}

TEST_F(RegisterTest, StateTableHasTheRecordsInOrder) {
  const char* tags[] = {"NTAR", "PRAM", "SPRA", "PPUR", "KOOK", "DEAD", "PSPL",
                        "XOFF", "VTOG", "RADD", "TADD", "VBUF", "PGEN"};
  const uint32_t sizes[] = {2048, 32, 256, 4, 1, 1, 1, 1, 1, 2, 2, 1, 1};
  int i = 0;
  for (; PpuStateTable[i].pointer; i++) {
    ASSERT_LT(i, 13);
    EXPECT_STREQ(PpuStateTable[i].tag, tags[i]);
    EXPECT_EQ(PpuStateTable[i].size & ~StateMultiByte, sizes[i]) << tags[i];
  }
  EXPECT_EQ(i, 13);
}

}  // namespace
}  // namespace ppu_test
