// Cartridge memory mapping: page tables, chip registries, bank switches and mirroring. The
// battery file is at the end.
#include "core/cartridge/cartridge.h"

#include <cstdio>
#include <cstring>

#include "core/cartridge/board_table.h"
#include "core/cartridge/file_paths.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/save_state_files.h"
#include "cpu/cpu.h"

uint8_t* CpuPages[kCpuPageCount];
uint8_t CpuPageIsRam[kCpuPageCount];
uint8_t DummyPage[kCpuPageSize];

uint8_t* PrgChipData[kChipSlots];
uint32_t PrgChipSize[kChipSlots];
int32_t PrgChipIsRam[kChipSlots];
int32_t PrgMask2k[kChipSlots];
int32_t PrgMask4k[kChipSlots];
int32_t PrgMask8k[kChipSlots];
int32_t PrgMask16k[kChipSlots];
int32_t PrgMask32k[kChipSlots];

uint8_t* ChrChipData[kChipSlots];
uint32_t ChrChipSize[kChipSlots];
int32_t ChrChipIsRam[kChipSlots];
int32_t ChrMask1k[kChipSlots];
int32_t ChrMask2k[kChipSlots];
int32_t ChrMask4k[kChipSlots];
int32_t ChrMask8k[kChipSlots];

uint8_t* ChrPages[kChrPageCount];
uint8_t** ActiveChrPages = ChrPages;
uint8_t ChrPageIsRam;

uint8_t* NametablePages[4];
uint8_t NametablePageIsRam;
int32_t MirroringLocked;
int32_t SuppressBatteryLoad;

void (*CatchUpBeforeMapping)() = CatchUpPpu;

// ---- Registry ------------------------------------------------------------------------------

void UnmapAllPages() {
  for (uint32_t i = 0; i < kCpuPageCount; i++) {
    CpuPages[i] = PageEntry(DummyPage, i * kCpuPageSize);
    RefreshDirectReadPage(i);
  }
  for (uint32_t i = 0; i < kChrPageCount; i++) {
    ActiveChrPages[i] = PageEntry(DummyPage, i * kChrPageSize);
    Mmc5SpritePages[i] = PageEntry(DummyPage, i * kChrPageSize);
    Mmc5BackgroundPages[i] = PageEntry(DummyPage, i * kChrPageSize);
  }
  for (int i = 0; i < kChipSlots; i++) {
    PrgChipData[i] = ChrChipData[i] = nullptr;
    PrgChipSize[i] = ChrChipSize[i] = 0;
  }
}

static int32_t MaskFor(uint32_t size, int shift) { return static_cast<int32_t>(size >> shift) - 1; }

void RegisterPrgChip(int chip, uint8_t* data, uint32_t size, int isRam) {
  if (chip < 0 || chip >= kChipSlots) return;
  // A chip smaller than a page could not fill one: the page would reach past its end.
  if (!data || size < kCpuPageSize) data = nullptr, size = 0;
  PrgChipData[chip] = data;
  PrgChipSize[chip] = size;
  PrgChipIsRam[chip] = isRam != 0;
  PrgMask2k[chip] = MaskFor(size, 11);
  PrgMask4k[chip] = MaskFor(size, 12);
  PrgMask8k[chip] = MaskFor(size, 13);
  PrgMask16k[chip] = MaskFor(size, 14);
  PrgMask32k[chip] = MaskFor(size, 15);
}

void RegisterChrChip(int chip, uint8_t* data, uint32_t size, int isRam) {
  if (chip < 0 || chip >= kChipSlots) return;
  if (!data || size < kChrPageSize) data = nullptr, size = 0;
  ChrChipData[chip] = data;
  ChrChipSize[chip] = size;
  ChrChipIsRam[chip] = isRam;
  ChrMask1k[chip] = MaskFor(size, 10);
  ChrMask2k[chip] = MaskFor(size, 11);
  ChrMask4k[chip] = MaskFor(size, 12);
  ChrMask8k[chip] = MaskFor(size, 13);
}

static bool PrgChipValid(int chip) { return chip >= 0 && chip < kChipSlots && PrgChipData[chip]; }
static bool ChrChipValid(int chip) { return chip >= 0 && chip < kChipSlots && ChrChipData[chip]; }

// ---- CPU handlers --------------------------------------------------------------------------

uint8_t ReadCpuPage(uint32_t address) {
  address &= 0xFFFF;
  uint8_t* page = CpuPages[address >> 11];
  return page ? page[address] : Cpu.dataBus;
}

void WriteCpuPage(uint32_t address, uint8_t value) {
  address &= 0xFFFF;
  uint8_t* page = CpuPages[address >> 11];
  if (page && CpuPageIsRam[address >> 11]) page[address] = value;
}

uint8_t ReadCpuPageOrBus(uint32_t address) { return ReadCpuPage(address); }

bool CpuPageMapped(uint32_t address) { return CpuPages[(address & 0xFFFF) >> 11] != nullptr; }

// ---- PRG switches --------------------------------------------------------------------------

// Maps `count` 2 KB pages from CPU page `first` to data (null unmaps them). The pointer of a
// page is data minus the window's base address, so one addition finds any byte.
static void SetCpuWindow(uint32_t first, uint32_t count, uint8_t* data, uint8_t isRam) {
  uint32_t base = first * kCpuPageSize;
  for (uint32_t k = 0; k < count && first + k < kCpuPageCount; k++) {
    CpuPages[first + k] = data ? PageEntry(data, base) : nullptr;
    CpuPageIsRam[first + k] = data ? isRam : 0;
    RefreshDirectReadPage(first + k);
  }
}

// unit is the window size in bytes; mask the chip's mask for that unit.
static void MapPrg(int chip, uint32_t a, int32_t bank, uint32_t unit, const int32_t* masks) {
  uint32_t first = (a & 0xFFFF) >> 11;
  uint32_t pages = unit / kCpuPageSize;
  if (!PrgChipValid(chip)) {
    SetCpuWindow(first, pages, nullptr, 0);
    return;
  }
  uint8_t isRam = static_cast<uint8_t>(PrgChipIsRam[chip]);
  if (PrgChipSize[chip] >= unit) {
    uint32_t b = static_cast<uint32_t>(bank & masks[chip]);
    SetCpuWindow(first, pages, PrgChipData[chip] + b * unit, isRam);
    return;
  }
  // Chip smaller than the window: 2 KB pieces, repeating as the missing address lines would.
  uint32_t mask = static_cast<uint32_t>(PrgMask2k[chip]);
  for (uint32_t i = 0; i < pages; i++) {
    uint32_t piece = (static_cast<uint32_t>(bank) * pages + i) & mask;
    SetCpuWindow(first + i, 1, PrgChipData[chip] + piece * kCpuPageSize, isRam);
  }
}

void SetPrgBank2kFromChip(int chip, uint32_t a, int32_t bank) { MapPrg(chip, a, bank, 0x800, PrgMask2k); }
void SetPrgBank4kFromChip(int chip, uint32_t a, int32_t bank) { MapPrg(chip, a, bank, 0x1000, PrgMask4k); }
void SetPrgBank8kFromChip(int chip, uint32_t a, int32_t bank) { MapPrg(chip, a, bank, 0x2000, PrgMask8k); }
void SetPrgBank16kFromChip(int chip, uint32_t a, int32_t bank) { MapPrg(chip, a, bank, 0x4000, PrgMask16k); }
void SetPrgBank32kFromChip(int chip, uint32_t a, int32_t bank) { MapPrg(chip, a, bank, 0x8000, PrgMask32k); }
void SetPrgBank2k(uint32_t a, int32_t bank) { SetPrgBank2kFromChip(0, a, bank); }
void SetPrgBank4k(uint32_t a, int32_t bank) { SetPrgBank4kFromChip(0, a, bank); }
void SetPrgBank8k(uint32_t a, int32_t bank) { SetPrgBank8kFromChip(0, a, bank); }
void SetPrgBank16k(uint32_t a, int32_t bank) { SetPrgBank16kFromChip(0, a, bank); }
void SetPrgBank32k(uint32_t a, int32_t bank) { SetPrgBank32kFromChip(0, a, bank); }

// ---- CHR switches --------------------------------------------------------------------------

static void SetChrWindow(uint32_t first, uint32_t count, uint8_t* data, bool writable) {
  uint32_t base = first * kChrPageSize;
  for (uint32_t k = 0; k < count && first + k < kChrPageCount; k++) {
    ActiveChrPages[first + k] = PageEntry(data, base);
    uint8_t bit = static_cast<uint8_t>(1u << (first + k));
    ChrPageIsRam = writable ? (ChrPageIsRam | bit) : (ChrPageIsRam & ~bit);
  }
}

// units: window size in 1 KB pages (1, 2, 4 or 8).
static void MapChr(int chip, uint32_t a, int32_t bank, uint32_t units, const int32_t* masks) {
  if (!ChrChipValid(chip)) return;
  CatchUpBeforeMapping();  // the part of the line already passed keeps the old patterns
  uint32_t first = (a & 0x1FFF) >> 10;
  bool writable = ChrChipIsRam[chip] != 0;
  uint32_t unit = units * kChrPageSize;
  if (ChrChipSize[chip] >= unit) {
    uint32_t b = static_cast<uint32_t>(bank & masks[chip]);
    SetChrWindow(first, units, ChrChipData[chip] + b * unit, writable);
    return;
  }
  // Chip smaller than the window: 1 KB pieces, so no page reaches past the chip.
  uint32_t mask = static_cast<uint32_t>(ChrMask1k[chip]);
  for (uint32_t i = 0; i < units; i++) {
    uint32_t piece = (static_cast<uint32_t>(bank) * units + i) & mask;
    SetChrWindow(first + i, 1, ChrChipData[chip] + piece * kChrPageSize, writable);
  }
}

void SetChrBank1kFromChip(int chip, uint32_t a, int32_t bank) { MapChr(chip, a, bank, 1, ChrMask1k); }
void SetChrBank2kFromChip(int chip, uint32_t a, int32_t bank) { MapChr(chip, a, bank, 2, ChrMask2k); }
void SetChrBank4kFromChip(int chip, uint32_t a, int32_t bank) { MapChr(chip, a, bank, 4, ChrMask4k); }
void SetChrBank8kFromChip(int chip, uint32_t, int32_t bank) { MapChr(chip, 0, bank, 8, ChrMask8k); }
void SetChrBank1k(uint32_t a, int32_t bank) { SetChrBank1kFromChip(0, a, bank); }
void SetChrBank2k(uint32_t a, int32_t bank) { SetChrBank2kFromChip(0, a, bank); }
void SetChrBank4k(uint32_t a, int32_t bank) { SetChrBank4kFromChip(0, a, bank); }
void SetChrBank8k(int32_t bank) { SetChrBank8kFromChip(0, 0, bank); }

void SetChrPointer8k(uint8_t* buffer) { SetChrWindow(0, 8, buffer, true); }
void SetChrPointer4k(uint32_t a, uint8_t* buffer) { SetChrWindow((a & 0x1000) >> 10, 4, buffer, true); }

static void MapChrBuffer(uint8_t* buffer, uint32_t a, int32_t bank, uint32_t units) {
  CatchUpBeforeMapping();
  uint32_t first = (a & 0x1FFF) >> 10;
  SetChrWindow(first, units, buffer + static_cast<uint32_t>(bank) * units * kChrPageSize, true);
}
void SetChrBank1kFromBuffer(uint8_t* buffer, uint32_t a, int32_t bank) { MapChrBuffer(buffer, a, bank, 1); }
void SetChrBank2kFromBuffer(uint8_t* buffer, uint32_t a, int32_t bank) { MapChrBuffer(buffer, a, bank, 2); }
void SetChrBank4kFromBuffer(uint8_t* buffer, uint32_t a, int32_t bank) { MapChrBuffer(buffer, a, bank, 4); }
void SetChrBank8kFromBuffer(uint8_t* buffer, int32_t bank) { MapChrBuffer(buffer, 0, bank, 8); }

// ---- Nametables ----------------------------------------------------------------------------

static uint8_t* NametableBank(int bank) { return NametableRam + (bank & 1) * 1024; }

void SetNametablePage(uint8_t* page, int isRam, int index) {
  CatchUpBeforeMapping();
  index &= 3;
  NametablePages[index] = page;
  uint8_t bit = static_cast<uint8_t>(1u << index);
  NametablePageIsRam = isRam ? (NametablePageIsRam | bit) : (NametablePageIsRam & ~bit);
}

// The console has only two banks: a board register's higher bank numbers wrap into them.
void SetNametableBanks(int bank0, int bank1, int bank2, int bank3) {
  CatchUpBeforeMapping();
  NametablePages[0] = NametableBank(bank0);
  NametablePages[1] = NametableBank(bank1);
  NametablePages[2] = NametableBank(bank2);
  NametablePages[3] = NametableBank(bank3);
}

void SetMirroring(int mode) {
  CatchUpBeforeMapping();
  if (MirroringLocked) return;
  static const uint8_t kBanks[4][4] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}};
  if (mode >= MirrorHorizontal && mode <= MirrorSingleHigh)
    for (int i = 0; i < 4; i++) NametablePages[i] = NametableBank(kBanks[mode][i]);
  NametablePageIsRam = 0x0F;
}

void SetupMirroring(int mode, int lock, uint8_t* buffer) {
  if (mode >= MirrorFourScreen) {
    NametablePages[0] = NametableBank(0);
    NametablePages[1] = NametableBank(1);
    // Without a buffer the last two pages fall back to the console's own banks.
    NametablePages[2] = buffer ? buffer : NametableBank(0);
    NametablePages[3] = buffer ? buffer + 1024 : NametableBank(1);
    NametablePageIsRam = 0x0F;
    MirroringLocked = lock;
    return;
  }
  MirroringLocked = 0;
  SetMirroring(mode);
  MirroringLocked = lock;
}

// ---- Battery file --------------------------------------------------------------------------

// Set when the last battery load was suppressed (a movie recorded from power-on): that
// game's RAM is not the player's, so its close must not replace the player's save file.
static bool BatteryLoadWasSuppressed = false;

static bool HasBatteryAreas(const CartridgeInfo* info) {
  return info && info->hasBattery && info->batteryData[0];
}

static void ZeroBatteryAreas(CartridgeInfo* info) {
  for (int i = 0; i < 4; i++)
    if (info->batteryData[i]) std::memset(info->batteryData[i], 0, info->batterySize[i]);
}

// Paths are written with backslashes; on other systems (the test builds) they stand for '/'.
int SaveBatteryFile(CartridgeInfo* info) {
  if (!HasBatteryAreas(info) || BatteryLoadWasSuppressed) return 1;
  char* path = MakeFilePath(PATH_BATTERY_SAVE, 0, "sav");
  auto writeAreas = [info](FILE* file) {
    for (int i = 0; i < 4; i++) {
      uint32_t size = info->batterySize[i];
      if (!info->batteryData[i] || !size) continue;
      if (std::fwrite(info->batteryData[i], 1, size, file) != size) return false;
    }
    return true;
  };
  // The old save stays untouched until the new one is complete.
  bool written = WriteFileReplacing(path, "wb", writeAreas) == 1;
  if (!written) PrintError("WRAM file \"%s\" cannot be written to.\n", path ? path : GameBaseName);
  FreeMemory(path);
  return written ? 1 : 0;
}

void LoadBatteryFile(CartridgeInfo* info) {
  if (!HasBatteryAreas(info)) return;
  BatteryLoadWasSuppressed = SuppressBatteryLoad != 0;
  // Areas no file fills start empty, never with the previous game's cartridge RAM.
  if (BatteryLoadWasSuppressed) {
    ZeroBatteryAreas(info);
    return;
  }
  char* path = MakeFilePath(PATH_BATTERY_SAVE, 0, "sav");
  FILE* file = path ? ZELVD_OpenFile(path, "rb") : nullptr;
  if (!file) {
    ZeroBatteryAreas(info);
  } else {
    // A short file fills what it holds; the rest of the areas stays as the board left it.
    for (int i = 0; i < 4; i++) {
      if (!info->batteryData[i]) continue;
      if (std::fread(info->batteryData[i], 1, info->batterySize[i], file) != info->batterySize[i])
        break;
    }
    std::fclose(file);
  }
  FreeMemory(path);
}
