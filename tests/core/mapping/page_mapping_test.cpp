// CPU and CHR page mapping: bank arithmetic, small-chip pieces, unregistered chips, write
// protection, picture-unit catch-up before each change, and nametable mirroring.
#include <gtest/gtest.h>

#include <vector>

#include "core/cartridge/cartridge.h"
#include "core/ppu/ppu.h"
#include "cpu/cpu.h"

namespace {

// Each piece of `pieceSize` bytes holds its piece number, except its last byte, which holds
// the complement: reading both ends of a page shows which piece it maps and that the page's
// offset is right.
std::vector<uint8_t> PatternChip(uint32_t size, uint32_t pieceSize) {
  std::vector<uint8_t> chip(size);
  for (uint32_t o = 0; o < size; o++) {
    // The cast would wrap piece numbers past 255, but the largest chip used here, 0x20000 bytes in
    // 0x800 pieces, has only 64. Numbers 0 to 63 and their complements 192 to 255 never overlap,
    // so one byte identifies both the piece and the end that was read.
    uint8_t piece = static_cast<uint8_t>(o / pieceSize);
    // With 2 KB pieces, offset 0x2800 holds 5 and offset 0x2FFF, the last byte of the same piece,
    // holds 0xFA.
    chip[o] = (o % pieceSize == pieceSize - 1) ? static_cast<uint8_t>(~piece) : piece;
  }
  return chip;
}

// Shared by all tests through the mapping hook. A test that makes several changes either resets it
// or expects the running total.
int catchUps = 0;
void CountCatchUp() { catchUps++; }

class PageMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fill varies with the offset, so a read shows where in the page it landed. It starts with
    // 0xA5, which is neither a piece number nor a complement from the pattern chips.
    for (uint32_t i = 0; i < kCpuPageSize; i++) DummyPage[i] = static_cast<uint8_t>(i ^ 0xA5);
    UnmapAllPages();
    MirroringLocked = 0;
    catchUps = 0;
    // Installed after the unmapping, so each test starts from zero even if unmapping calls the
    // hook.
    CatchUpBeforeMapping = CountCatchUp;
  }
  // The chips are vectors local to each test and already freed here, so the page tables must let
  // go of them before other code reads through them. The real hook goes back for later tests in
  // the same process.
  void TearDown() override {
    UnmapAllPages();
    CatchUpBeforeMapping = CatchUpPpu;
  }
};

using PrgSwitch = void (*)(int chip, uint32_t a, int32_t bank);

struct PrgCase {
  const char* name;
  uint32_t chipSize;
  PrgSwitch set;
  uint32_t a;
  int32_t bank;
  std::vector<int> pieces;  // 2 KB piece seen in each page from a
};

// Bank numbers wrap to the banks the chip has, and -1 picks the last one. Bank 9 of a 32 KB chip
// in 8 KB banks is 9 & 3 = 1, so pieces 4 to 7; bank -1 of 128 KB in 16 KB banks is bank 7, so
// pieces 56 to 63.
TEST_F(PageMapping, PrgSwitchesMapTheExpectedPieces) {
  const PrgCase cases[] = {
      {"2k bank 5", 0x4000, SetPrgBank2kFromChip, 0x5800, 5, {5}},
      {"4k last bank", 0x4000, SetPrgBank4kFromChip, 0x7000, -1, {6, 7}},
      {"8k bank masked", 0x8000, SetPrgBank8kFromChip, 0xC000, 9, {4, 5, 6, 7}},
      {"16k last bank", 0x20000, SetPrgBank16kFromChip, 0xC000, -1, {56, 57, 58, 59, 60, 61, 62, 63}},
      {"32k bank 1", 0x10000, SetPrgBank32kFromChip, 0x8000, 1,
       {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
      // Windows larger than the chip repeat it in 2 KB pieces.
      {"8k chip as 16k", 0x2000, SetPrgBank16kFromChip, 0x8000, 3, {0, 1, 2, 3, 0, 1, 2, 3}},
      {"2k chip as 8k", 0x800, SetPrgBank8kFromChip, 0x6000, 0, {0, 0, 0, 0}},
      {"2k chip as 4k", 0x800, SetPrgBank4kFromChip, 0x5000, 1, {0, 0}},
      {"16k chip as 32k", 0x4000, SetPrgBank32kFromChip, 0x8000, 0,
       {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7}},
      {"4k chip as 8k, last", 0x1000, SetPrgBank8kFromChip, 0xE000, -1, {0, 1, 0, 1}},
  };
  for (const PrgCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> chip = PatternChip(c.chipSize, 0x800);
    // The previous case's chip was freed at the end of its pass, and the check after the window
    // needs untouched pages.
    UnmapAllPages();
    RegisterPrgChip(3, chip.data(), c.chipSize, 0);
    c.set(3, c.a, c.bank);
    for (size_t k = 0; k < c.pieces.size(); k++) {
      uint32_t page = c.a + static_cast<uint32_t>(k) * 0x800;
      EXPECT_EQ(ReadCpuPage(page), c.pieces[k]) << std::hex << page;
      EXPECT_EQ(ReadCpuPage(page + 0x7FF), static_cast<uint8_t>(~c.pieces[k])) << std::hex << page;
    }
    // The page after the window is untouched.
    uint32_t after = c.a + static_cast<uint32_t>(c.pieces.size()) * 0x800;
    // A window that ends at 0x10000, such as 16 KB at 0xC000, has no following page in the CPU's
    // address space.
    if (after < 0x10000) {
      EXPECT_EQ(ReadCpuPage(after), DummyPage[0]);
    }
  }
}

TEST_F(PageMapping, UnmappedTablesShowTheDummyPage) {
  for (uint32_t a : {0x0000u, 0x4123u, 0x8000u, 0xFFFFu}) EXPECT_EQ(ReadCpuPage(a), DummyPage[a & 0x7FF]);
  // CHR tables are indexed by the whole address, not by the offset in the page, so each entry is a
  // pointer already moved back by its page's start. Address 0x0BCD uses entry 2 and reads offset
  // 0x3CD.
  for (uint32_t a : {0x0000u, 0x0BCDu, 0x1FFFu}) EXPECT_EQ(ActiveChrPages[a >> 10][a], DummyPage[a & 0x3FF]);
  EXPECT_EQ(Mmc5SpritePages[7][0x1C05], DummyPage[5]);
  EXPECT_EQ(Mmc5BackgroundPages[2][0x0BFF], DummyPage[0x3FF]);
}

TEST_F(PageMapping, UnregisteredAndRefusedChipsUnmapTheWindow) {
  std::vector<uint8_t> small(0x400, 0x77);
  RegisterPrgChip(2, small.data(), 0x400, 1);   // smaller than a page: refused
  RegisterPrgChip(4, small.data(), 0, 1);       // size 0: refused
  EXPECT_EQ(PrgChipData[2], nullptr);
  EXPECT_EQ(PrgChipData[4], nullptr);
  SetPrgBank8kFromChip(2, 0x8000, 0);
  SetPrgBank8kFromChip(9, 0xA000, 0);  // never registered
  SetPrgBank8kFromChip(40, 0xC000, 0);  // no such slot
  std::vector<uint8_t> rom(0x2000, 0x55);
  RegisterPrgChip(0, rom.data(), 0x2000, 0);
  // A good chip beside the refused ones shows that the mapped test can also answer yes, up to the
  // last address.
  SetPrgBank8kFromChip(0, 0xE000, 0);
  EXPECT_TRUE(CpuPageMapped(0xE000));
  EXPECT_TRUE(CpuPageMapped(0xFFFF));
  // This value differs from both chips and from the first dummy byte, so reading it proves the bus
  // was used. These windows hold null entries, unlike freshly unmapped tables, which show the
  // dummy page.
  Cpu.dataBus = 0x3C;
  for (uint32_t a = 0x8000; a < 0xE000; a += 0x800) {
    EXPECT_EQ(CpuPages[a >> 11], nullptr);
    EXPECT_FALSE(CpuPageMapped(a));
    EXPECT_EQ(ReadCpuPage(a), 0x3C);
    EXPECT_EQ(ReadCpuPageOrBus(a), 0x3C);
    WriteCpuPage(a, 0x11);  // ignored, must not fault
  }
}

TEST_F(PageMapping, OnlyRamPagesTakeWrites) {
  std::vector<uint8_t> rom(0x8000, 0x10), ram(0x2000, 0x20);
  RegisterPrgChip(0, rom.data(), 0x8000, 0);
  RegisterPrgChip(1, ram.data(), 0x2000, 5);  // any non-zero is RAM
  EXPECT_EQ(PrgChipIsRam[1], 1);
  SetPrgBank32k(0x8000, 0);
  SetPrgBank8kFromChip(1, 0x6000, 0);
  // Both addresses fall at offset 0x123 of their chips, so the two vectors can be compared
  // directly.
  WriteCpuPage(0x8123, 0x99);
  WriteCpuPage(0x6123, 0x99);
  EXPECT_EQ(rom[0x123], 0x10);
  EXPECT_EQ(ram[0x123], 0x99);
  EXPECT_EQ(ReadCpuPage(0x6123), 0x99);
}

using ChrSwitch = void (*)(int chip, uint32_t a, int32_t bank);

struct ChrCase {
  const char* name;
  uint32_t chipSize;
  ChrSwitch set;
  uint32_t a;
  int32_t bank;
  std::vector<int> pieces;  // 1 KB piece in each page from a
};

TEST_F(PageMapping, ChrSwitchesMapTheExpectedPiecesAfterOneCatchUp) {
  const ChrCase cases[] = {
      {"1k bank masked", 0x2000, SetChrBank1kFromChip, 0x0400, 9, {1}},
      {"2k bank 3", 0x2000, SetChrBank2kFromChip, 0x0800, 3, {6, 7}},
      {"4k last bank", 0x4000, SetChrBank4kFromChip, 0x1000, -1, {12, 13, 14, 15}},
      {"8k bank 1", 0x8000, SetChrBank8kFromChip, 0x1000, 1, {8, 9, 10, 11, 12, 13, 14, 15}},
      // Windows larger than the chip repeat it in 1 KB pieces.
      {"4k chip as 8k", 0x1000, SetChrBank8kFromChip, 0, 1, {0, 1, 2, 3, 0, 1, 2, 3}},
      {"2k chip as 4k", 0x800, SetChrBank4kFromChip, 0x0000, 0, {0, 1, 0, 1}},
      {"1k chip as 2k", 0x400, SetChrBank2kFromChip, 0x1800, 7, {0, 0}},
  };
  for (const ChrCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> chip = PatternChip(c.chipSize, 0x400);
    UnmapAllPages();
    RegisterChrChip(5, chip.data(), c.chipSize, 0);
    // Reset after unmapping and registering, so only the switch is counted. One catch-up is
    // expected per switch, even when it changes eight pages.
    catchUps = 0;
    c.set(5, c.a, c.bank);
    EXPECT_EQ(catchUps, 1);
    // The 8 KB switch fills the whole pattern space and ignores its address: the case passing
    // 0x1000 still starts at page 0.
    uint32_t first = c.set == SetChrBank8kFromChip ? 0 : c.a;
    for (size_t k = 0; k < c.pieces.size(); k++) {
      uint32_t page = first + static_cast<uint32_t>(k) * 0x400;
      EXPECT_EQ(ChrPages[page >> 10][page], c.pieces[k]) << std::hex << page;
      EXPECT_EQ(ChrPages[page >> 10][page + 0x3FF], static_cast<uint8_t>(~c.pieces[k])) << std::hex << page;
    }
  }
}

TEST_F(PageMapping, ChrRamFlagsFollowTheChip) {
  std::vector<uint8_t> rom(0x2000), ram(0x2000);
  RegisterChrChip(0, rom.data(), 0x2000, 0);
  RegisterChrChip(16, ram.data(), 0x2000, 2);
  ChrPageIsRam = 0;
  SetChrBank2kFromChip(16, 0x0800, 0);
  // One bit per 1 KB page: 2 KB at 0x0800 covers pages 2 and 3, so 0x04 | 0x08.
  EXPECT_EQ(ChrPageIsRam, 0x0C);
  SetChrBank8k(0);
  EXPECT_EQ(ChrPageIsRam, 0x00);
  SetChrBank8kFromChip(16, 0, 0);
  EXPECT_EQ(ChrPageIsRam, 0xFF);
  // Page 7 returns to the ROM in slot 0, which clears only bit 0x80.
  SetChrBank1k(0x1C00, 0);
  EXPECT_EQ(ChrPageIsRam, 0x7F);
}

TEST_F(PageMapping, UnregisteredChrChipChangesNothingAndDrawsNothing) {
  uint8_t* before[kChrPageCount];
  for (int i = 0; i < kChrPageCount; i++) before[i] = ChrPages[i];
  // A mix of set and clear bits exposes a wrong change in either direction.
  ChrPageIsRam = 0x5A;
  SetChrBank1kFromChip(7, 0x0400, 0);
  SetChrBank8kFromChip(31, 0, 0);
  SetChrBank4kFromChip(-1, 0, 0);
  EXPECT_EQ(catchUps, 0);
  EXPECT_EQ(ChrPageIsRam, 0x5A);
  for (int i = 0; i < kChrPageCount; i++) EXPECT_EQ(ChrPages[i], before[i]);
}

TEST_F(PageMapping, PointerFormsNeedNoCatchUpBufferFormsDo) {
  std::vector<uint8_t> buffer = PatternChip(0x4000, 0x400);
  SetChrPointer8k(buffer.data());
  EXPECT_EQ(catchUps, 0);
  EXPECT_EQ(ChrPageIsRam, 0xFF);
  EXPECT_EQ(ChrPages[5][0x1400], 5);
  // The buffer forms are given no size, so the caller must keep the bank inside the buffer. Bank 1
  // of 8 KB starts at piece 8 and ends exactly at this buffer's end.
  SetChrBank8kFromBuffer(buffer.data(), 1);
  EXPECT_EQ(catchUps, 1);
  EXPECT_EQ(ChrPages[0][0x0000], 8);
  SetChrBank1kFromBuffer(buffer.data(), 0x0C00, 2);
  EXPECT_EQ(catchUps, 2);
  EXPECT_EQ(ChrPages[3][0x0C00], 2);
}

struct MirrorCase {
  int mode;
  int banks[4];
};

TEST_F(PageMapping, MirroringModesChooseTheBanks) {
  const MirrorCase cases[] = {{MirrorHorizontal, {0, 0, 1, 1}},
                              {MirrorVertical, {0, 1, 0, 1}},
                              {MirrorSingleLow, {0, 0, 0, 0}},
                              {MirrorSingleHigh, {1, 1, 1, 1}}};
  for (const MirrorCase& c : cases) {
    SCOPED_TRACE(c.mode);
    // Cleared first, so the four RAM bits checked below can only come from the call.
    NametablePageIsRam = 0;
    catchUps = 0;
    SetupMirroring(c.mode, 0, nullptr);
    EXPECT_EQ(catchUps, 1);
    EXPECT_EQ(NametablePageIsRam, 0x0F);
    for (int i = 0; i < 4; i++) EXPECT_EQ(NametablePages[i], NametableRam + c.banks[i] * 1024);
  }
}

TEST_F(PageMapping, LockedMirroringChangesNothingButStillCatchesUp) {
  // The given mode is applied before the lock takes hold. Horizontal leaves nametable 1 on bank 0,
  // where vertical would move it to bank 1.
  SetupMirroring(MirrorHorizontal, 1, nullptr);
  NametablePageIsRam = 0x03;
  catchUps = 0;
  SetMirroring(MirrorVertical);
  EXPECT_EQ(catchUps, 1);
  EXPECT_EQ(NametablePageIsRam, 0x03);
  EXPECT_EQ(NametablePages[1], NametableRam);

  uint8_t extra[2048];
  catchUps = 0;
  // Four screens take two banks from the console and two from the extra memory, and the lock keeps
  // the later single-bank request from replacing them.
  SetupMirroring(MirrorFourScreen, 1, extra);
  EXPECT_EQ(catchUps, 0);
  SetMirroring(MirrorSingleHigh);
  const uint8_t* expected[4] = {NametableRam, NametableRam + 1024, extra, extra + 1024};
  for (int i = 0; i < 4; i++) EXPECT_EQ(NametablePages[i], expected[i]);
  EXPECT_EQ(NametablePageIsRam, 0x0F);
  MirroringLocked = 0;
}

TEST_F(PageMapping, NametableBanksStayInsideTheConsolesRam) {
  SetNametableBanks(0, 1, 2, 3);  // 2 and 3 wrap to the two banks there are
  EXPECT_EQ(catchUps, 1);
  const uint8_t* expected[4] = {NametableRam, NametableRam + 1024, NametableRam, NametableRam + 1024};
  for (int i = 0; i < 4; i++) EXPECT_EQ(NametablePages[i], expected[i]);
  uint8_t rom[1024];
  // All bits start set, so mapping ROM at nametable 2 must clear just 0x04, leaving 0x0B.
  NametablePageIsRam = 0x0F;
  SetNametablePage(rom, 0, 2);
  EXPECT_EQ(catchUps, 2);
  EXPECT_EQ(NametablePages[2], rom);
  EXPECT_EQ(NametablePageIsRam, 0x0B);
}

}  // namespace
