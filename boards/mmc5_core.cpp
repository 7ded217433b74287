// MMC5 core: the registers at $5100-$5206, the PRG map of ROM and WRAM pages, the two CHR
// sets, the name-table mapping with ExRAM and the fill buffer, and the line-counter IRQ.
#include "boards/mmc5.h"

#include <cstring>

#include "boards/mmc5_sound.h"
#include "core/board_hooks.h"
#include "core/board_table.h"
#include "core/cartridge.h"
#include "core/cheats.h"
#include "core/cpu_memory.h"
#include "core/helpers.h"
#include "core/ppu.h"
#include "core/state_var.h"
#include "cpu/cpu.h"

// Keeps the written registers as raw bytes and derives the memory maps from them. Init allocates
// and registers the buffers, and must run before Power, which loads the start values and installs
// the CPU handlers. A register write stores its byte and then runs the sync function that depends
// on it; Restore runs them all again, so the maps can be rebuilt from the registers alone. The PRG
// handlers consult the page flags left by that mapping, while a separate per-line clock drives the
// IRQ status that $5204 returns.
uint8_t Mmc5PrgMode = 0;
uint8_t Mmc5ChrMode = 0;
// $5102 and $5103. WRAM accepts writes only while the low two bits are 2 in the first and 1 in the
// second.
uint8_t Mmc5WramProtect[2] = {};
// The byte as written to $5104, kept for the state file; the handlers test Mmc5ExRamMode, its low
// two bits, which Restore derives again.
uint8_t Mmc5ExRamModeReg = 0;
uint8_t Mmc5NtMapping = 0;
uint8_t Mmc5FillTile = 0;
uint8_t Mmc5FillAttr = 0;
uint8_t Mmc5WramPageReg = 0;
uint8_t Mmc5PrgBanks[4] = {};
uint8_t Mmc5ChrBanksA[8] = {};
uint8_t Mmc5ChrBanksB[4] = {};
// 0 after a write to set A ($5120-$5127), 1 after one to set B ($5128-$512B). It decides which set
// the ordinary CHR pages show when both are mapped again.
uint8_t Mmc5LastChrSet = 0;
uint8_t Mmc5IrqLine = 0;
uint8_t Mmc5IrqEnable = 0;
uint8_t Mmc5MulA = 0;
uint8_t Mmc5MulB = 0;
uint8_t Mmc5LineCounter = 0;
// The $5204 value: bit 7 is set when the compare line is reached, bit 6 while the counter is below
// 240.
uint8_t Mmc5IrqStatus = 0;

uint8_t* Mmc5Wram = nullptr;
uint32_t Mmc5WramSize = 0;
uint8_t* Mmc5FillBuffer = nullptr;
// Maps a 3-bit WRAM page number to an 8 KB bank of the WRAM chip; 0xFF means nothing is there.
uint8_t Mmc5WramPageTable[8] = {};
// Covers $8000 to $E000 only, so its index is the PRG page index minus one; $6000 can never be
// ROM.
uint8_t Mmc5PageIsRom[4] = {};
// Indexed by the PRG page index itself, with $6000 at 0. A zero makes reads return the data bus
// and drops writes.
uint8_t Mmc5PageMapped[5] = {};

namespace {

// Holds registers only. Page pointers and the fill buffer are left out because Mmc5Core_Restore
// rebuilds them. The 16-bit periods have an entry each, flagged as multi-byte, and the null entry
// ends the table.
StateVar kMmc5StateTable[] = {
    {Mmc5WramProtect, 2, "WRME"},
    {&Mmc5ExRamModeReg, 1, "CHRM"},
    {&Mmc5NtMapping, 1, "NTAM"},
    {&Mmc5FillTile, 1, "NTFL"},
    {&Mmc5FillAttr, 1, "ATFL"},
    {&Mmc5WramPageReg, 1, "WRMP"},
    {Mmc5PrgBanks, 4, "PRGB"},
    {Mmc5ChrBanksA, 8, "CHRA"},
    {Mmc5ChrBanksB, 4, "CHRB"},
    {&Mmc5LastChrSet, 1, "ABMD"},
    {&Mmc5IrqLine, 1, "IRQS"},
    {&Mmc5IrqEnable, 1, "IRQE"},
    {&Mmc5SquarePeriod[0], 2 | StateMultiByte, "SDW0"},
    {&Mmc5SquarePeriod[1], 2 | StateMultiByte, "SDW1"},
    {Mmc5SquareControl, 2, "SDEV"},
    {&Mmc5SoundEnable, 1, "SDEN"},
    {&Mmc5SquareRunning, 1, "SDRU"},
    {&Mmc5PcmValue, 1, "SDRW"},
    {&Mmc5PcmControl, 1, "SDRC"},
    {nullptr, 0, nullptr},
};

// CPU address of each PRG page index: 0 $6000, 1 $8000 ... 4 $E000.
constexpr uint32_t PageAddress(int page) { return 0x6000u + uint32_t(page) * 0x2000u; }

// firstPage must be at least 1, since page 0 would index Mmc5PageIsRom at -1. Both flags are
// needed: one lets reads through, the other blocks writes.
void MapRomPages(int firstPage, int count) {
  for (int i = firstPage; i < firstPage + count; i++) {
    Mmc5PageIsRom[i - 1] = 1;
    Mmc5PageMapped[i] = 1;
  }
}

// WRAM page n (3 bits) at PRG page index `page`; a page without WRAM behind it is open bus.
void MapRamPage(int page, uint8_t n) {
  // Cleared before the bank is looked up, so a page that was ROM loses its ROM mark even when no
  // WRAM answers.
  if (page > 0) Mmc5PageIsRom[page - 1] = 0;
  uint8_t bank = Mmc5WramPageTable[n & 7];
  if (bank == 0xFF || Mmc5Wram == nullptr) {
    // The CPU page keeps its former pointer here; this flag alone stops Mmc5Core_ReadPrg and
    // Mmc5Core_WritePrg from using it.
    Mmc5PageMapped[page] = 0;
    return;
  }
  SetPrgBank8kFromChip(kMmc5WramChip, PageAddress(page), bank);
  Mmc5PageMapped[page] = 1;
}

// One 8 KB page of mode 3 (or $C000 of mode 2): bit 7 ROM, else a WRAM page.
void MapRomOrRam8k(int page, uint8_t reg) {
  // For example 0x83 selects ROM bank 3, while 0x03 selects WRAM page 3.
  if (reg & 0x80) {
    SetPrgBank8kFromChip(0, PageAddress(page), reg & 0x7F);
    MapRomPages(page, 1);
  } else {
    MapRamPage(page, reg & 7);
  }
}

void SyncPrg() {
  const uint8_t* p = Mmc5PrgBanks;
  switch (Mmc5PrgMode & 3) {
    case 0:
      SetPrgBank32kFromChip(0, 0x8000, (p[1] & 0x7F) >> 2);
      MapRomPages(1, 4);
      break;
    case 1:
      if (p[1] & 0x80) {
        SetPrgBank16kFromChip(0, 0x8000, p[1] >> 1);
        MapRomPages(1, 2);
      } else {
        // A 16 KB WRAM window is an even and odd pair of pages, so bit 0 of the register is
        // dropped: 0x05 gives pages 4 and 5. Each half is looked up by itself and can be open bus
        // alone.
        MapRamPage(1, p[1] & 6);
        MapRamPage(2, uint8_t((p[1] & 6) + 1));
      }
      SetPrgBank16kFromChip(0, 0xC000, (p[3] & 0x7F) >> 1);
      MapRomPages(3, 2);
      break;
    case 2:
      if (p[1] & 0x80) {
        SetPrgBank16kFromChip(0, 0x8000, (p[1] >> 1) & 0x3F);
        MapRomPages(1, 2);
      } else {
        MapRamPage(1, p[1] & 6);
        MapRamPage(2, uint8_t((p[1] & 6) + 1));
      }
      MapRomOrRam8k(3, p[2]);
      SetPrgBank8kFromChip(0, 0xE000, p[3] & 0x7F);
      MapRomPages(4, 1);
      break;
    default:
      MapRomOrRam8k(1, p[0]);
      MapRomOrRam8k(2, p[1]);
      MapRomOrRam8k(3, p[2]);
      // Bit 7 is ignored for the last page. $E000 is ROM in every mode, so the CPU vectors at
      // $FFFA-$FFFF never come from WRAM.
      SetPrgBank8kFromChip(0, 0xE000, p[3] & 0x7F);
      MapRomPages(4, 1);
      break;
  }
}

// Page pointer of 1 KB page `page` inside a window of `kb` KB at bank `bank` of CHR chip 0,
// chosen as the ordinary CHR pages choose it: the bank masked for the window size, or 1 KB
// pieces for a chip smaller than the window, so no page reaches past the chip.
const int32_t* ChrMaskFor(int kb) {
  switch (kb) {
    case 8:
      return ChrMask8k;
    case 4:
      return ChrMask4k;
    case 2:
      return ChrMask2k;
    default:
      return ChrMask1k;
  }
}

// The result is biased by the page's own address so that it can be indexed with the full pattern
// address. Bank 5 of a 2 KB window at page 2 puts page 3 at chip offset 10 KB + 1 KB = 11 KB; the
// pointer is set to 8 KB, and adding address 0x0C00 reaches 11 KB again.
uint8_t* ChrPagePointer(int32_t bank, int kb, int page, int firstPage) {
  uint32_t unit = uint32_t(kb) * kChrPageSize;
  uint32_t offset;
  if (ChrChipSize[0] >= unit) {
    offset = uint32_t(bank & ChrMaskFor(kb)[0]) * unit + uint32_t(page - firstPage) * kChrPageSize;
  } else {
    // The bank is turned into a 1 KB piece number before masking, so a small chip repeats through
    // the window.
    uint32_t piece = (uint32_t(bank) * uint32_t(kb) + uint32_t(page - firstPage)) & uint32_t(ChrMask1k[0]);
    offset = piece * kChrPageSize;
  }
  return ChrChipData[0] + offset - uint32_t(page) * kChrPageSize;
}

// Sets the ordinary CHR pages first, then the given table of the picture unit. Both calls for sets
// A and B touch the same ordinary pages, so the later one wins there, while the two tables stay
// independent.
void MapChrWindow(uint8_t** pages, int firstPage, int kb, uint8_t bank) {
  switch (kb) {
    case 8:
      SetChrBank8kFromChip(0, 0, bank);
      break;
    case 4:
      SetChrBank4kFromChip(0, uint32_t(firstPage) * kChrPageSize, bank);
      break;
    case 2:
      SetChrBank2kFromChip(0, uint32_t(firstPage) * kChrPageSize, bank);
      break;
    default:
      SetChrBank1kFromChip(0, uint32_t(firstPage) * kChrPageSize, bank);
      break;
  }
  // Without CHR data there is nothing to point at, and the table keeps its earlier entries.
  if (ChrChipData[0] == nullptr) return;
  for (int i = firstPage; i < firstPage + kb; i++) pages[i] = ChrPagePointer(bank, kb, i, firstPage);
}

void SyncChrA() {
  const uint8_t* a = Mmc5ChrBanksA;
  switch (Mmc5ChrMode & 3) {
    case 0:
      MapChrWindow(Mmc5SpritePages, 0, 8, a[7]);
      break;
    case 1:
      MapChrWindow(Mmc5SpritePages, 0, 4, a[3]);
      MapChrWindow(Mmc5SpritePages, 4, 4, a[7]);
      break;
    case 2:
      // A window wider than 1 KB takes the last register of the group it covers: here 1, 3, 5 and
      // 7, and in 4 KB mode 3 and 7.
      for (int i = 0; i < 4; i++) MapChrWindow(Mmc5SpritePages, i * 2, 2, a[i * 2 + 1]);
      break;
    default:
      for (int i = 0; i < 8; i++) MapChrWindow(Mmc5SpritePages, i, 1, a[i]);
      break;
  }
}

void SyncChrB() {
  const uint8_t* b = Mmc5ChrBanksB;
  switch (Mmc5ChrMode & 3) {
    case 0:
      MapChrWindow(Mmc5BackgroundPages, 0, 8, b[3]);
      break;
    case 1:
      MapChrWindow(Mmc5BackgroundPages, 0, 4, b[3]);
      MapChrWindow(Mmc5BackgroundPages, 4, 4, b[3]);
      break;
    case 2:
      // Set B has four registers for 4 KB, so the upper half repeats the lower: the windows use
      // registers 1, 3, 1, 3. In 1 KB mode pages 1 and 5 both use register 1.
      for (int i = 0; i < 4; i++) MapChrWindow(Mmc5BackgroundPages, i * 2, 2, b[(i & 1) * 2 + 1]);
      break;
    default:
      for (int i = 0; i < 8; i++) MapChrWindow(Mmc5BackgroundPages, i, 1, b[i & 3]);
      break;
  }
}

// Both sets, the one written last mapped last so the ordinary CHR pages show it.
void SyncChrBoth() {
  if (Mmc5LastChrSet == 0) {
    SyncChrB();
    SyncChrA();
  } else {
    SyncChrA();
    SyncChrB();
  }
}

void SyncNametables() {
  // Only the four name-table bits are rebuilt; the upper bits of the mask are carried over.
  uint8_t isRam = NametablePageIsRam & uint8_t(~0x0F);
  for (int i = 0; i < 4; i++) {
    // Two bits per name table, the lowest pair first. 0x44 gives 0, 1, 0, 1, so tables side by
    // side differ and those above each other match.
    switch ((Mmc5NtMapping >> (2 * i)) & 3) {
      case 0:
        NametablePages[i] = NametableRam;
        break;
      case 1:
        NametablePages[i] = NametableRam + 0x400;
        break;
      case 2:
        NametablePages[i] = Mmc5ExRam;
        break;
      default:
        NametablePages[i] = Mmc5FillBuffer;
        continue;  // the fill buffer takes no writes
    }
    isRam = uint8_t(isRam | (1u << i));
  }
  NametablePageIsRam = isRam;
}

// 960 bytes are the 32 by 30 tiles; the remaining 64 bytes of the 1 KB table are attributes.
void FillTiles() { std::memset(Mmc5FillBuffer, Mmc5FillTile, 960); }
void FillAttributes() {
  // One attribute byte holds four 2-bit palette numbers, so the value is copied into each pair: 2
  // becomes 0xAA.
  uint8_t v = Mmc5FillAttr & 3;
  std::memset(Mmc5FillBuffer + 960, uint8_t(v | v << 2 | v << 4 | v << 6), 64);
}

// units counts 8 KB banks. With one, pages 0-3 all show it and 4-7 are open; with two, each half
// selects its own bank; with four, pages 0-3 are separate and 4-7 open. Any other count, zero
// included, leaves every page open.
void BuildWramPageTable(int units) {
  std::memset(Mmc5WramPageTable, 0xFF, sizeof Mmc5WramPageTable);
  switch (units) {
    case 1:
      for (int i = 0; i < 4; i++) Mmc5WramPageTable[i] = 0;
      break;
    case 2:
      for (int i = 0; i < 4; i++) Mmc5WramPageTable[i] = 0;
      for (int i = 4; i < 8; i++) Mmc5WramPageTable[i] = 1;
      break;
    case 4:
      for (int i = 0; i < 4; i++) Mmc5WramPageTable[i] = uint8_t(i);
      break;
    default:
      break;
  }
}

}  // namespace

// The two CHR ranges are handled first and map only the set written, which is enough to make it
// the one the ordinary pages show. Addresses without a case are ignored.
void Mmc5Core_WriteReg(uint32_t address, uint8_t value) {
  address &= 0xFFFF;
  if (address >= 0x5120 && address <= 0x5127) {
    Mmc5ChrBanksA[address & 7] = value;
    Mmc5LastChrSet = 0;
    SyncChrA();
    return;
  }
  if (address >= 0x5128 && address <= 0x512B) {
    Mmc5ChrBanksB[address & 3] = value;
    Mmc5LastChrSet = 1;
    SyncChrB();
    return;
  }
  switch (address) {
    case 0x5100:
      Mmc5PrgMode = value;
      SyncPrg();
      break;
    case 0x5101:
      Mmc5ChrMode = value;
      SyncChrBoth();
      break;
    case 0x5102:
    case 0x5103:
      Mmc5WramProtect[address & 1 ? 1 : 0] = value;
      break;
    case 0x5104:
      Mmc5ExRamModeReg = value;
      Mmc5ExRamMode = value & 3;
      break;
    case 0x5105:
      Mmc5NtMapping = value;
      SyncNametables();
      break;
    case 0x5106:
      // An unchanged value needs no refill, because Restore has already brought the buffer into
      // line with the register.
      if (value != Mmc5FillTile) {
        Mmc5FillTile = value;
        FillTiles();
      }
      break;
    case 0x5107:
      if (value != Mmc5FillAttr) {
        Mmc5FillAttr = value;
        FillAttributes();
      }
      break;
    case 0x5113:
      Mmc5WramPageReg = value;
      MapRamPage(0, value & 7);
      break;
    case 0x5114:
    case 0x5115:
    case 0x5116:
    case 0x5117:
      // The low two address bits pick the entry: $5114 is 0 and $5117 is 3.
      Mmc5PrgBanks[address & 3] = value;
      SyncPrg();
      break;
    case 0x5200:
      Mmc5SplitMode = value;
      break;
    case 0x5201:
      Mmc5SplitScroll = value >> 3;
      break;
    case 0x5202:
      Mmc5SplitPage = value & 0x3F;
      break;
    case 0x5203:
      ClearIrq(IrqBoard);
      Mmc5IrqLine = value;
      break;
    case 0x5204:
      // Withdraws a raised IRQ but leaves Mmc5IrqStatus alone; its bit 7 is cleared by reading
      // $5204 or by the line clock.
      ClearIrq(IrqBoard);
      Mmc5IrqEnable = value & 0x80;
      break;
    case 0x5205:
      Mmc5MulA = value;
      break;
    case 0x5206:
      Mmc5MulB = value;
      break;
    default:
      break;
  }
}

uint8_t Mmc5Core_ReadReg(uint32_t address) {
  switch (address & 0xFFFF) {
    case 0x5204: {
      // Copied before the acknowledgement below, so the program still sees the bit 7 it is
      // clearing.
      uint8_t status = Mmc5IrqStatus;
      // A debugger looking at the status neither acknowledges the IRQ nor clears the flag.
      if (!PeekMode) {
        ClearIrq(IrqBoard);
        Mmc5IrqStatus &= 0x7F;
      }
      return status;
    }
    case 0x5205:
      // The operands widen to int, so the product keeps all 16 bits: 255 * 255 is 0xFE01, read as
      // 0x01 here and 0xFE at $5206.
      return uint8_t((Mmc5MulA * Mmc5MulB) & 0xFF);
    case 0x5206:
      return uint8_t((Mmc5MulA * Mmc5MulB) >> 8);
    default:
      return Cpu.dataBus;
  }
}

void Mmc5Core_WriteExRam(uint32_t address, uint8_t value) {
  // Mode 3 makes ExRAM read-only to the CPU. The mask turns $5C00 into offset 0.
  if (Mmc5ExRamMode != 3 && Mmc5ExRam != nullptr) Mmc5ExRam[address & 0x3FF] = value;
}

uint8_t Mmc5Core_ReadExRam(uint32_t address) {
  return Mmc5ExRam != nullptr ? Mmc5ExRam[address & 0x3FF] : Cpu.dataBus;
}

uint8_t Mmc5Core_ReadPrg(uint32_t address) {
  address &= 0xFFFF;
  // 8 KB steps counted from $6000: $6000 gives 0 and $E000 gives 4. Anything below $6000 goes
  // negative and is rejected before the flags are indexed.
  int page = int(address >> 13) - 3;
  if (page < 0 || !Mmc5PageMapped[page]) return Cpu.dataBus;
  // CpuPages has one entry per 2 KB, each biased so that it is indexed with the whole address.
  return CpuPages[address >> 11][address];
}

void Mmc5Core_WritePrg(uint32_t address, uint8_t value) {
  address &= 0xFFFF;
  int page = int(address >> 13) - 3;
  if (page < 0 || !Mmc5PageMapped[page]) return;
  if (page > 0 && Mmc5PageIsRom[page - 1]) return;
  // Joins the two keys into four bits: 1 in $5103 and 2 in $5102 make 6. The 0xFF values set at
  // power-on make 15, so WRAM starts locked.
  if ((((Mmc5WramProtect[1] & 3) << 2) | (Mmc5WramProtect[0] & 3)) != 6) return;
  WriteCpuPage(address, value);
}

void Mmc5Core_ClockScanline(int line) {
  if (line == 240) {
    Mmc5LineCounter = 0;
    Mmc5IrqStatus = 0x40;
    return;
  }
  if (Mmc5LineCounter <= 239) {
    if (Mmc5LineCounter == Mmc5IrqLine) {
      Mmc5IrqStatus |= 0x80;
      if (Mmc5IrqEnable & 0x80) RaiseIrq(IrqBoard);
    }
    Mmc5LineCounter++;
  }
  // Clears both status bits once 240 lines are counted, including a match made in this same call;
  // a raised IRQ stays raised.
  if (Mmc5LineCounter == 240) Mmc5IrqStatus = 0;
}

// Serves both as the state-restore hook and as the last step of register setup at power-on. It
// needs the buffers from Init and the registers already in place.
void Mmc5Core_Restore(int /*version*/) {
  // Every register may come from a state file: each use masks what it indexes with.
  SyncPrg();
  SyncNametables();
  MapRamPage(0, Mmc5WramPageReg & 7);
  SyncChrBoth();
  FillTiles();
  FillAttributes();
  ClearIrq(IrqBoard);
  Mmc5ExRamMode = Mmc5ExRamModeReg & 3;
  // The same ranges the register writes produce: a byte shifted right by 3 is at most 31.
  Mmc5SplitScroll &= 0x1F;
  Mmc5SplitPage &= 0x3F;
}

void Mmc5Core_Power() {
  // In PRG mode 3, set below, 0xFF has bit 7 set, so all three switchable pages start as ROM.
  std::memset(Mmc5PrgBanks, 0xFF, sizeof Mmc5PrgBanks);
  std::memset(Mmc5ChrBanksA, 0xFF, sizeof Mmc5ChrBanksA);
  std::memset(Mmc5ChrBanksB, 0xFF, sizeof Mmc5ChrBanksB);
  Mmc5WramProtect[0] = Mmc5WramProtect[1] = 0xFF;
  Mmc5FillAttr = Mmc5FillTile = Mmc5NtMapping = 0xFF;
  Mmc5ChrMode = 3;
  Mmc5PrgMode = 3;
  Mmc5ExRamModeReg = 0;
  Mmc5Core_Restore(0);
  MapWriteRange(0x4020, 0x5BFF, Mmc5Core_WriteReg);
  MapReadRange(0x4020, 0x5BFF, Mmc5Core_ReadReg);
  MapWriteRange(0x5C00, 0x5FFF, Mmc5Core_WriteExRam);
  MapReadRange(0x5C00, 0x5FFF, Mmc5Core_ReadExRam);
  MapWriteRange(0x6000, 0xFFFF, Mmc5Core_WritePrg);
  MapReadRange(0x6000, 0xFFFF, Mmc5Core_ReadPrg);
  // Must follow the wider $4020-$5BFF mapping, which would otherwise take the sound registers.
  MapWriteRange(0x5000, 0x5015, Mmc5Sound_Write);
  MapWriteRange(0x5205, 0x5206, Mmc5Core_WriteReg);
  MapReadRange(0x5205, 0x5206, Mmc5Core_ReadReg);
  if (Mmc5Wram != nullptr) RegisterCheatRam(8, 0x6000, Mmc5Wram);
  RegisterCheatRam(1, 0x5C00, Mmc5ExRam);
}

void Mmc5Core_Close() {
  FreeMemory(Mmc5Wram);
  Mmc5Wram = nullptr;
  Mmc5WramSize = 0;
  FreeMemory(Mmc5FillBuffer);
  Mmc5FillBuffer = nullptr;
  FreeMemory(Mmc5ExRam);
  // The renderer must not keep pointers into the freed buffers.
  ClearMmc5Values();
}

void Mmc5Core_Init(CartridgeInfo* info, int wramKb, int battery) {
  // A previous game's buffers were freed by its close; the pointers only start clean.
  Mmc5Wram = nullptr;
  Mmc5FillBuffer = nullptr;
  Mmc5ExRam = nullptr;
  // A negative size counts as none, which leaves Mmc5Wram null and the $6000 page open.
  Mmc5WramSize = uint32_t(wramKb > 0 ? wramKb : 0) * 1024;
  Mmc5IrqLine = Mmc5IrqEnable = Mmc5IrqStatus = Mmc5LineCounter = 0;
  Mmc5MulA = Mmc5MulB = 0;
  Mmc5WramPageReg = 0;
  Mmc5LastChrSet = 0;
  std::memset(Mmc5PageIsRom, 0, sizeof Mmc5PageIsRom);
  std::memset(Mmc5PageMapped, 0, sizeof Mmc5PageMapped);

  if (Mmc5WramSize > 0) {
    Mmc5Wram = static_cast<uint8_t*>(AllocateOrExit(Mmc5WramSize));
    std::memset(Mmc5Wram, 0, Mmc5WramSize);
    RegisterPrgChip(kMmc5WramChip, Mmc5Wram, Mmc5WramSize, 1);
    AddExState(Mmc5Wram, Mmc5WramSize, 0, "WRAM");
  }
  Mmc5FillBuffer = static_cast<uint8_t*>(AllocateOrExit(1024));
  Mmc5ExRam = static_cast<uint8_t*>(AllocateOrExit(1024));
  std::memset(Mmc5FillBuffer, 0, 1024);
  std::memset(Mmc5ExRam, 0, 1024);

  AddExState(kMmc5StateTable, StateSubTable, 0, nullptr);
  AddExState(Mmc5ExRam, 1024, 0, "ERAM");
  AddExState(&Mmc5SplitMode, 1, 0, "SPLM");
  AddExState(&Mmc5SplitScroll, 1, 0, "SPLS");
  AddExState(&Mmc5SplitPage, 1, 0, "SPLP");

  // Takes 8 KB units, so 16 KB passes 2. The table must be built before Power, whose Restore maps
  // WRAM through it.
  BuildWramPageTable(wramKb / 8);
  StateRestoreHook = Mmc5Core_Restore;
  info->power = Mmc5Core_Power;
  info->reset = nullptr;
  info->close = Mmc5Core_Close;

  // A 16 KB WRAM keeps only its first 8 KB on the battery, as the boards with it do.
  if (battery && Mmc5Wram != nullptr) {
    info->batteryData[0] = Mmc5Wram;
    info->batterySize[0] = wramKb > 16 ? 32768 : 8192;
  }

  // The picture unit's view. A CHR chip smaller than one 4 KB bank cannot serve the
  // extended-attribute and split fetches, which read whole 4 KB banks: they stay off.
  Mmc5ChrMask4k = ChrMask4k[0];
  Mmc5ChrData = ChrChipSize[0] >= 0x1000 ? ChrChipData[0] : nullptr;
  Mmc5Rendering = 1;
  Mmc5ExRamMode = 0;
  Mmc5SplitPage = 0;
  Mmc5SplitScroll = 0;
  Mmc5SplitMode = 0;
  Mmc5ScanlineClock = Mmc5Core_ClockScanline;
  Mmc5Sound_Clear();
  Mmc5Sound_Setup();
}
