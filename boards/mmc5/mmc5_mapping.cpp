// MMC5 mapping: the PRG map of ROM and WRAM pages by PRG mode, the two CHR register sets
// into the ordinary CHR pages and the picture unit's sprite and background pages, and the
// name-table pages with ExRAM and the fill buffer.
#include <cstring>

#include "boards/mmc5/mmc5.h"
#include "core/cartridge/cartridge.h"
#include "core/ppu/ppu.h"

namespace {

// CPU address of each PRG page index: 0 $6000, 1 $8000 ... 4 $E000.
constexpr uint32_t PageAddress(int page) { return 0x6000u + uint32_t(page) * 0x2000u; }

// After a ROM switch: the pages are ROM, and mapped only when the image has the PRG chip (a
// UNIF image need not have one; its pages then read as open bus).
void MapRomPages(int firstPage, int count) {
  for (int i = firstPage; i < firstPage + count; i++) {
    Mmc5PageIsRom[i - 1] = 1;
    Mmc5PageMapped[i] = CpuPageMapped(PageAddress(i));
  }
}

// One 8 KB page of mode 3 (or $C000 of mode 2): bit 7 ROM, else a WRAM page.
void MapRomOrRam8k(int page, uint8_t reg) {
  if (reg & 0x80) {
    SetPrgBank8kFromChip(0, PageAddress(page), reg & 0x7F);
    MapRomPages(page, 1);
  } else {
    Mmc5Core_MapWramPage(page, reg & 7);
  }
}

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

// Page pointer of 1 KB page `page` inside a window of `kb` KB at bank `bank` of CHR chip 0,
// chosen as the ordinary CHR pages choose it: the bank masked for the window size, or 1 KB
// pieces for a chip smaller than the window, so no page reaches past the chip.
uint8_t* ChrPagePointer(int32_t bank, int kb, int page, int firstPage) {
  uint32_t unit = uint32_t(kb) * kChrPageSize;
  uint32_t offset;
  if (ChrChipSize[0] >= unit) {
    offset = uint32_t(bank & ChrMaskFor(kb)[0]) * unit + uint32_t(page - firstPage) * kChrPageSize;
  } else {
    uint32_t piece = (uint32_t(bank) * uint32_t(kb) + uint32_t(page - firstPage)) & uint32_t(ChrMask1k[0]);
    offset = piece * kChrPageSize;
  }
  return PageEntry(ChrChipData[0] + offset, uint32_t(page) * kChrPageSize);
}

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
  if (ChrChipData[0] == nullptr) return;
  for (int i = firstPage; i < firstPage + kb; i++) pages[i] = ChrPagePointer(bank, kb, i, firstPage);
}

}  // namespace

// WRAM page n (3 bits) at PRG page index `page`; a page without WRAM behind it is open bus.
void Mmc5Core_MapWramPage(int page, uint8_t n) {
  if (page > 0) Mmc5PageIsRom[page - 1] = 0;
  uint8_t bank = Mmc5WramPageTable[n & 7];
  if (bank == 0xFF || Mmc5Wram == nullptr) {
    Mmc5PageMapped[page] = 0;
    return;
  }
  SetPrgBank8kFromChip(kMmc5WramChip, PageAddress(page), bank);
  Mmc5PageMapped[page] = CpuPageMapped(PageAddress(page));
}

void Mmc5Core_SyncPrg() {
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
        Mmc5Core_MapWramPage(1, p[1] & 6);
        Mmc5Core_MapWramPage(2, uint8_t((p[1] & 6) + 1));
      }
      SetPrgBank16kFromChip(0, 0xC000, (p[3] & 0x7F) >> 1);
      MapRomPages(3, 2);
      break;
    case 2:
      if (p[1] & 0x80) {
        SetPrgBank16kFromChip(0, 0x8000, (p[1] >> 1) & 0x3F);
        MapRomPages(1, 2);
      } else {
        Mmc5Core_MapWramPage(1, p[1] & 6);
        Mmc5Core_MapWramPage(2, uint8_t((p[1] & 6) + 1));
      }
      MapRomOrRam8k(3, p[2]);
      SetPrgBank8kFromChip(0, 0xE000, p[3] & 0x7F);
      MapRomPages(4, 1);
      break;
    default:
      MapRomOrRam8k(1, p[0]);
      MapRomOrRam8k(2, p[1]);
      MapRomOrRam8k(3, p[2]);
      SetPrgBank8kFromChip(0, 0xE000, p[3] & 0x7F);
      MapRomPages(4, 1);
      break;
  }
}

void Mmc5Core_SyncChrA() {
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
      for (int i = 0; i < 4; i++) MapChrWindow(Mmc5SpritePages, i * 2, 2, a[i * 2 + 1]);
      break;
    default:
      for (int i = 0; i < 8; i++) MapChrWindow(Mmc5SpritePages, i, 1, a[i]);
      break;
  }
}

void Mmc5Core_SyncChrB() {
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
      for (int i = 0; i < 4; i++) MapChrWindow(Mmc5BackgroundPages, i * 2, 2, b[(i & 1) * 2 + 1]);
      break;
    default:
      for (int i = 0; i < 8; i++) MapChrWindow(Mmc5BackgroundPages, i, 1, b[i & 3]);
      break;
  }
}

// Both sets, the one written last mapped last so the ordinary CHR pages show it.
void Mmc5Core_SyncChrBoth() {
  if (Mmc5LastChrSet == 0) {
    Mmc5Core_SyncChrB();
    Mmc5Core_SyncChrA();
  } else {
    Mmc5Core_SyncChrA();
    Mmc5Core_SyncChrB();
  }
}

void Mmc5Core_SyncNametables() {
  uint8_t isRam = NametablePageIsRam & uint8_t(~0x0F);
  for (int i = 0; i < 4; i++) {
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

void Mmc5Core_FillTiles() { std::memset(Mmc5FillBuffer, Mmc5FillTile, 960); }

// The whole written byte is spread, not only its low two bits: 0x04 fills 0x54.
void Mmc5Core_FillAttributes() {
  uint32_t v = Mmc5FillAttr;
  std::memset(Mmc5FillBuffer + 960, uint8_t(v | v << 2 | v << 4 | v << 6), 64);
}

void Mmc5Core_BuildWramPageTable(int units) {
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
