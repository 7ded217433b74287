// The TEK90 family (iNES 90, 160, 209, 211) on images whose every bank holds its number: PRG
// and CHR layouts, name tables, the multiplier and DIP value, and the IRQ counter's exact
// firing for each clock source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "boards/tek90/tek90_core.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/save_state.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"
#include "support/board_test.h"

namespace {

using namespace board_test;

// Drives the TEK90 boards through register writes and clock hooks, then checks the mapped banks,
// name-table pages and IRQ line. Every test loads its own cartridge, because registers and the Tek
// globals are shared state. For the IRQ tests, ArmIrq sets a known mode, counter and prescaler,
// after which the hooks are stepped by exact amounts. The last tests disturb the mapping or cycle
// power to see what is rebuilt and what is kept. In a LayoutCase, -1 or a prg list without four
// entries skips that check.
struct LayoutCase {
  const char* what;
  std::vector<std::pair<uint16_t, uint8_t>> writes;
  std::vector<int> prg;  // 8 KB banks at $8000-$E000; 1 MB PRG
  int bank6000;          // -1: not looked at
  int chr0;              // 1 KB bank at PPU $0000 (512 KB CHR), -1: not looked at
};

// Bank registers count in the unit of the mode. In mode 4, $8003 = 2 is a 32 KB bank, so 8 to 11
// appear, and $6000 shows the last of them, 2 * 4 + 3 = 11. $D003 = 2 adds 0x40 to 8 KB numbers,
// turning bank 1 into 0x41 and the fixed 63 into 0x7F.
const LayoutCase kLayouts[] = {
    {"power: 32 KB bank 0x0F", {}, {60, 61, 62, 63}, -1, -1},
    {"mode 0 with outer bits", {{0xD003, 2}}, {124, 125, 126, 127}, -1, -1},
    {"mode 1", {{0x8001, 3}, {0xD000, 1}}, {6, 7, 62, 63}, -1, -1},
    {"mode 2, $6000 on",
     {{0x8000, 1}, {0x8001, 2}, {0x8002, 3}, {0x8003, 9}, {0xD000, 0x82}},
     {1, 2, 3, 63},
     9,
     -1},
    {"mode 2 with outer bits",
     {{0x8000, 1}, {0x8001, 2}, {0x8002, 3}, {0xD003, 2}, {0xD000, 2}},
     {0x41, 0x42, 0x43, 0x7F},
     -1,
     -1},
    {"mode 4, $6000 on", {{0x8003, 2}, {0xD000, 0x84}}, {8, 9, 10, 11}, 11, -1},
    {"mode 5", {{0x8001, 3}, {0x8003, 4}, {0xD000, 5}}, {6, 7, 8, 9}, -1, -1},
    {"mode 7", {{0x8000, 1}, {0x8001, 2}, {0x8002, 3}, {0x8003, 5}, {0xD000, 0x87}}, {1, 2, 3, 5}, 5, -1},
    {"CHR 1 KB, 8-bit value", {{0x9000, 5}, {0xA000, 1}, {0xD000, 0x18}}, {-1}, -1, 5},
    {"CHR 1 KB, outer bit from D3 bit 0",
     {{0x9000, 5}, {0xA000, 0}, {0xD003, 1}, {0xD000, 0x18}},
     {-1},
     -1,
     0x105},
    {"CHR D3 bit 5: outer bits ignored",
     {{0x9000, 5}, {0xA000, 0}, {0xD003, 0x21}, {0xD000, 0x18}},
     {-1},
     -1,
     5},
    {"CHR D3 bit 5: all 16 bits",
     {{0x9000, 5}, {0xA000, 1}, {0xD003, 0x20}, {0xD000, 0}},
     {-1},
     -1,
     0x105 * 8},
    {"CHR 8 KB mask 0x1F", {{0x9000, 0x23}, {0xA000, 0}, {0xD000, 0}}, {-1}, -1, 3 * 8},
};

TEST(Tek90, PrgAndChrLayouts) {
  for (const LayoutCase& c : kLayouts) {
    // The sizes give 128 PRG banks of 8 KB and 512 CHR banks of 1 KB, enough for the outer bits to
    // reach banks of their own.
    LoadInes(90, 1024, 512);
    for (const auto& [address, value] : c.writes) Write(address, value);
    // The CHR rows carry a single -1 instead of four banks, which skips the PRG check.
    if (c.prg.size() == 4) {
      EXPECT_EQ(PrgBanks(), c.prg) << c.what;
    }
    if (c.bank6000 >= 0) {
      EXPECT_EQ(Peek(0x6000), c.bank6000) << c.what;
    }
    if (c.chr0 >= 0) {
      // 512 KB of CHR wraps at 512 pages: 0x105 * 8 is 0x828, which lands on page 0x28.
      EXPECT_EQ(ChrBanks()[0], c.chr0 & 0x1FF) << c.what;
    }
  }
  Stop();
}

// The low two bits run vertical, horizontal, then the two single screens.
TEST(Tek90, MirroringFromD1) {
  const char kWant[4] = {'V', 'H', '0', '1'};
  LoadInes(90, 128, 128);
  for (uint8_t m = 0; m < 4; m++) {
    Write(0xD001, m);
    EXPECT_EQ(Mirroring(), kWant[m]) << int(m);
  }
  Stop();
}

TEST(Tek90, RomNametables) {
  LoadInes(211, 128, 128);
  Write(0xB000, 5);
  Write(0xB001, 0x81);
  Write(0xB002, 0x01);
  Write(0xB006, 0x00);
  Write(0xD000, 0x40);  // every page from CHR ROM
  EXPECT_EQ(NametablePages[0], ChrChipData[0] + 5 * 1024);
  EXPECT_EQ(NametablePages[1], ChrChipData[0] + 1 * 1024);  // 0x81 AND the 128-page mask
  EXPECT_EQ(NametablePages[2], ChrChipData[0] + 1 * 1024);
  // One bit per page, and all four are clear once every page comes from ROM.
  EXPECT_EQ(NametablePageIsRam & 0xF, 0);
  Write(0xD000, 0x00);                                // bit 7 of each register against D1 bit 7
  // Only $B001 was given bit 7, so only page 1 stays in ROM. The others take a RAM half by bit 0:
  // 5 and 0x01 pick half 1.
  EXPECT_EQ(NametablePages[0], NametableRam + 1024);  // 5: RAM half 1
  EXPECT_EQ(NametablePages[1], ChrChipData[0] + 1 * 1024);
  EXPECT_EQ(NametablePages[2], NametableRam + 1024);
  EXPECT_EQ(NametablePages[3], NametableRam);

  LoadInes(209, 128, 128);
  Write(0xB000, 5);
  Write(0xD000, 0x40);  // without bit 5 the mirroring comes from D1
  EXPECT_EQ(Mirroring(), 'V');
  // The 5 written to $B000 while ROM pages were off was kept, and takes effect once bits 5 and 6
  // are both set.
  Write(0xD000, 0x60);
  EXPECT_EQ(NametablePages[0], ChrChipData[0] + 5 * 1024);
  Stop();
}

TEST(Tek90, MultiplierRamCellAndDip) {
  LoadInes(90, 128, 128);
  Write(0x5800, 0x12);
  Write(0x5801, 0x34);
  Write(0x5803, 0x5A);
  // 0x12 * 0x34 = 18 * 52 = 936 = 0x3A8, read as low byte 0xA8 and high byte 0x03.
  EXPECT_EQ(Read(0x5800), 0xA8);
  EXPECT_EQ(Read(0x5801), 0x03);
  EXPECT_EQ(Read(0x5803), 0x5A);
  const uint8_t kDip[5] = {0x00, 0x40, 0x80, 0xC0, 0x00};
  // Reading comes before the reset, so the first value is the one at power. Each reset adds 0x40,
  // and the fourth wraps 0xC0 back to 0.
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(Read(0x5000), kDip[i]) << i;
    ResetConsole();
  }
  LoadInes(211, 128, 128);
  EXPECT_EQ(Read(0x5000), 0xC0);
  Stop();
}

// Enables the IRQ with a mode, counter and prescaler (written through a non-zero XOR).
void ArmIrq(uint8_t mode, uint8_t counter, uint8_t prescaler) {
  // The XOR value must be in place first, since the counter and prescaler writes are decoded
  // through it: 0xFF is sent as 0xA5, and 0xA5 ^ 0x5A gives 0xFF again.
  Write(0xC006, 0x5A);
  Write(0xC001, mode);
  Write(0xC005, counter ^ 0x5A);
  Write(0xC004, prescaler ^ 0x5A);
  Write(0xC003, 0);
  // Drops a line left high by an earlier run, so that a later check sees only the new count.
  ClearIrq(IrqBoard);
}

TEST(Tek90, CpuCycleClockFiresExactly) {
  struct Case {
    const char* what;
    uint8_t mode, counter, prescaler;
    int cycles;  // prescaler clocks to the IRQ
  };
  // Bit 2 of the mode selects a 3-bit prescaler instead of 8 bits, and the top two bits give the
  // direction. Counting up from 5, it wraps after 3 clocks, and that steps counter 0xFF to its own
  // wrap and the IRQ. Counter 0xFE needs two steps, 2 * 8 = 16 clocks. Counting down, prescaler 1
  // goes to 0 and then wraps, 2 clocks.
  const Case kCases[] = {
      {"up, small prescaler, counter 0xFF", 0x44, 0xFF, 0x00, 8},
      {"up, small prescaler from 5", 0x44, 0xFF, 0x05, 3},
      {"up, full prescaler", 0x40, 0xFF, 0x00, 256},
      {"up, counter 0xFE: two wraps", 0x44, 0xFE, 0x00, 16},
      {"down, small prescaler, counter 0", 0x84, 0x00, 0x01, 2},
      {"down, full prescaler", 0x80, 0x00, 0x00, 1},
  };
  for (const Case& c : kCases) {
    LoadInes(90, 128, 128);
    ArmIrq(c.mode, c.counter, c.prescaler);
    ASSERT_NE(CpuCycleHook, nullptr);
    // Stopping one clock short and then adding one catches an IRQ that comes early as well as one
    // that comes late.
    CpuCycleHook(c.cycles - 1);
    EXPECT_FALSE(IrqLine()) << c.what;
    CpuCycleHook(1);
    EXPECT_TRUE(IrqLine()) << c.what;
  }
  Stop();
}

TEST(Tek90, IrqNeedsEnableAndStaysUntilAcknowledged) {
  LoadInes(90, 128, 128);
  ArmIrq(0x44, 0xFF, 0);
  Write(0xC002, 0);  // disabled: the counter still wraps, but nothing is raised
  CpuCycleHook(8);
  EXPECT_FALSE(IrqLine());
  // Eight clocks wrap the prescaler once and step 0xFF to 0, which shows that counting went on
  // while disabled.
  EXPECT_EQ(TekIrqCounter, 0);
  ArmIrq(0x44, 0xFF, 0);
  CpuCycleHook(8);
  EXPECT_TRUE(IrqLine());
  CpuCycleHook(100);
  // Bit 0 set leaves the pending IRQ alone; the same port with bit 0 clear acknowledges it.
  Write(0xC000, 1);
  EXPECT_TRUE(IrqLine());
  Write(0xC000, 0);
  EXPECT_FALSE(IrqLine());
  for (uint8_t stopped : {0x04, 0xC4}) {  // directions 0 and 3 do not count
    ArmIrq(stopped, 0xFF, 0);
    CpuCycleHook(1000);
    EXPECT_FALSE(IrqLine());
    EXPECT_EQ(TekIrqPrescaler, 0);
  }
  Stop();
}

TEST(Tek90, SpriteFetchAndPpuAddressClocks) {
  LoadInes(90, 128, 128);
  ArmIrq(0x45, 0xFF, 0);  // sprite fetch: 8 prescaler clocks a call
  // In this mode CPU cycles and PPU addresses must not count, so both hooks run before the sprite
  // fetch.
  CpuCycleHook(100);
  PpuAddressHook(0x1234);
  EXPECT_FALSE(IrqLine());
  SpriteFetchHook();
  EXPECT_TRUE(IrqLine());

  ArmIrq(0x46, 0xFF, 0);  // PPU address: 2 clocks for each changed address
  // The last address seen was 0x1234, so this one counts as a change. Repeats add nothing: three
  // changes make 6 of the 8 clocks, and the fourth, 0x0400, completes them.
  PpuAddressHook(0x0100);
  PpuAddressHook(0x0100);
  PpuAddressHook(0x0200);
  PpuAddressHook(0x0200);
  PpuAddressHook(0x0300);
  SpriteFetchHook();
  CpuCycleHook(100);
  EXPECT_FALSE(IrqLine());
  PpuAddressHook(0x0400);
  EXPECT_TRUE(IrqLine());
  Stop();
}

// A state loaded into a freshly loaded game (as in a new process) resumes the address clock
// exactly: the first address after the load, the same as the last one before the save, does
// not count as a change.
TEST(Tek90, PpuAddressClockResumesFromAState) {
  LoadInes(90, 128, 128);
  ArmIrq(0x46, 0x10, 0);
  PpuAddressHook(0x0100);
  PpuAddressHook(0x1230);
  ASSERT_EQ(TekIrqPrescaler, 4);
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(SaveStateFile(file), 1);
  LoadInes(90, 128, 128);
  std::rewind(file);
  ASSERT_EQ(LoadStateFile(file, STATE_LOAD_PLAIN), 1);
  std::fclose(file);
  PpuAddressHook(0x1230);
  EXPECT_EQ(TekIrqPrescaler, 4);
  PpuAddressHook(0x1240);
  EXPECT_EQ(TekIrqPrescaler, 6);
  Stop();
}

TEST(Tek90, Mappers209And211ClockOnlyOnSpriteFetch) {
  for (int mapper : {209, 211}) {
    LoadInes(mapper, 128, 128);
    EXPECT_EQ(CpuCycleHook, nullptr) << mapper;
    EXPECT_EQ(PpuAddressHook, nullptr) << mapper;
    // Asserted, not merely expected, because the hook is called through this pointer below.
    ASSERT_NE(SpriteFetchHook, nullptr);
    ArmIrq(0x45, 0xFF, 0);
    SpriteFetchHook();
    EXPECT_TRUE(IrqLine()) << mapper;
  }
  Stop();
}

TEST(Tek90, StateTagsAreUniqueAndRestoreRemaps) {
  LoadInes(160, 1024, 512);
  std::vector<std::string> tags = ExtraTags();
  for (int i = 0; i < SFMDATA_SIZE && ExStateTable[i].pointer != nullptr; i++) {
    // The board's own variables may sit one level down, in a descriptor array ended by a null
    // pointer, so their tags are gathered here for the uniqueness check.
    if (ExStateTable[i].size != StateSubTable) continue;
    for (const StateVar* v = static_cast<const StateVar*>(ExStateTable[i].pointer); v->pointer != nullptr;
         v++) {
      // The length is capped at 4 because a tag can fill its four characters with no terminator.
      tags.emplace_back(v->tag, strnlen(v->tag, 4));
    }
  }
  EXPECT_NE(std::find(tags.begin(), tags.end(), "IRQS"), tags.end());
  for (size_t i = 0; i < tags.size(); i++) {
    for (size_t j = i + 1; j < tags.size(); j++) EXPECT_NE(tags[i], tags[j]);
  }
  Write(0x8000, 1);
  Write(0x8001, 2);
  Write(0x8002, 3);
  Write(0xD000, 2);
  Write(0xD001, 1);
  // Mapping and mirroring are changed behind the board's back, while its registers keep the values
  // just written.
  SetPrgBank32k(0x8000, 0);
  SetMirroring(MirrorSingleHigh);
  StateRestoreHook(0);
  EXPECT_EQ(PrgBanks(), (std::vector<int>{1, 2, 3, 63}));
  EXPECT_EQ(Mirroring(), 'H');

  // Any byte in any register: the syncs mask before they pick a bank or a page.
  for (uint8_t fill : {0x00, 0xFF, 0x7F}) {
    // Writing the globals directly skips whatever the write handlers would do to the values, so
    // the restore meets the raw bytes.
    std::memset(TekModes, fill, sizeof TekModes);
    std::memset(TekPrgRegs, fill, sizeof TekPrgRegs);
    std::memset(TekChrLow, fill, sizeof TekChrLow);
    std::memset(TekChrHigh, fill, sizeof TekChrHigh);
    for (uint16_t& r : TekNtRegs) r = uint16_t(fill * 0x101);
    // Runs the restore with the 211 behaviour switched on although 160 is loaded, and is put back
    // to 0 afterwards.
    TekIs211 = 1;
    StateRestoreHook(0);
    TekIs211 = 0;
  }
  Stop();
}

TEST(Tek90, PowerKeepsIrqRegistersAndResetsBanks) {
  LoadInes(90, 1024, 512);
  Write(0xC005, 0x33);
  Write(0x8003, 2);
  // Mode 4 with $8003 = 2 selects banks 8 to 11, so the 60 to 63 expected below can only come from
  // the power-up resetting the bank registers.
  Write(0xD000, 4);
  for (int i = 0; i < 3; i++) {
    PowerUpConsole();
    EXPECT_EQ(TekIrqCounter, 0x33);
    EXPECT_EQ(PrgBanks(), (std::vector<int>{60, 61, 62, 63}));
  }
  Stop();
}

}  // namespace
