// Cartridge memory as the processor and the picture unit see it: the CPU page table (32
// pages of 2 KB), the CHR page table (eight 1 KB pages), the four nametable pages, the
// registries of PRG and CHR chips that boards switch banks from, and the battery file.
#pragma once

#include <cstdint>

struct CartridgeInfo;

constexpr int kChipSlots = 32;
constexpr int kCpuPageCount = 32;
constexpr uint32_t kCpuPageSize = 0x800;
constexpr int kChrPageCount = 8;
constexpr uint32_t kChrPageSize = 0x400;

// CPU page table: entry a >> 11 holds the page's data pointer minus the page's base address,
// so the byte at CPU address a is CpuPages[a >> 11][a]. Null = unmapped.
extern uint8_t* CpuPages[kCpuPageCount];
extern uint8_t CpuPageIsRam[kCpuPageCount];  // non-zero: writes through WriteCpuPage land
extern uint8_t DummyPage[kCpuPageSize];      // what every page shows after UnmapAllPages

// The page-table entry that shows data from CPU or PPU address base on: data's address minus
// base. The subtraction is done on the integer address so that no pointer outside data is
// ever formed; entry[address] is then data[address - base].
inline uint8_t* PageEntry(uint8_t* data, uint32_t base) {
  return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(data) - base);
}

// PRG chips: slot not registered while its data pointer is null. Masks are size / unit - 1
// (-1, all bits, for a chip smaller than the unit).
extern uint8_t* PrgChipData[kChipSlots];
extern uint32_t PrgChipSize[kChipSlots];
extern int32_t PrgChipIsRam[kChipSlots];  // 0 or 1
extern int32_t PrgMask2k[kChipSlots];
extern int32_t PrgMask4k[kChipSlots];
extern int32_t PrgMask8k[kChipSlots];
extern int32_t PrgMask16k[kChipSlots];
extern int32_t PrgMask32k[kChipSlots];

// CHR chips.
extern uint8_t* ChrChipData[kChipSlots];
extern uint32_t ChrChipSize[kChipSlots];
extern int32_t ChrChipIsRam[kChipSlots];  // stored as given; tested for non-zero
extern int32_t ChrMask1k[kChipSlots];
extern int32_t ChrMask2k[kChipSlots];
extern int32_t ChrMask4k[kChipSlots];
extern int32_t ChrMask8k[kChipSlots];

// CHR pages of PPU 0x0000-0x1FFF, each the data pointer minus the page's PPU base, so the
// pattern byte at PPU address a is ChrPages[a >> 10][a]. Every CHR switch writes through
// ActiveChrPages, which points at ChrPages except while the Game Genie's own program runs.
extern uint8_t* ChrPages[kChrPageCount];
extern uint8_t** ActiveChrPages;
extern uint8_t ChrPageIsRam;  // bit n: CHR page n takes PPU data writes

// Nametable pages of PPU 0x2000-0x2FFF: plain pointers to 1 KB each (not offset).
extern uint8_t* NametablePages[4];
extern uint8_t NametablePageIsRam;  // bit n: nametable page n is writable
extern int32_t MirroringLocked;     // while non-zero SetMirroring leaves the pages alone

enum : int32_t {
  MirrorHorizontal = 0,  // pages 0,1 = bank 0; pages 2,3 = bank 1
  MirrorVertical = 1,    // pages 0,2 = bank 0; pages 1,3 = bank 1
  MirrorSingleLow = 2,   // all four = bank 0
  MirrorSingleHigh = 3,  // all four = bank 1
  MirrorFourScreen = 4,  // SetupMirroring only: banks 0,1 and a loader's 2 KB buffer
};

// While set, LoadBatteryFile reads nothing and SaveBatteryFile writes nothing: a movie
// recorded from power-on starts with fresh cartridge RAM, and the player's own save file
// is left as it was.
extern int32_t SuppressBatteryLoad;

// Called before every CHR and nametable change: CatchUpPpu, so the part of the line the beam
// has passed is drawn with the old banks. Tests put a counter here to watch the calls.
extern void (*CatchUpBeforeMapping)();

// Every CPU and CHR page := DummyPage; all chip slots unregistered. Page RAM flags and the
// masks keep their values. First step of every loader.
void UnmapAllPages();
// A chip smaller than one page (2 KB PRG, 1 KB CHR) or without data is refused: the slot
// is left unregistered, so no window can ever reach past the chip.
void RegisterPrgChip(int chip, uint8_t* data, uint32_t size, int isRam);
void RegisterChrChip(int chip, uint8_t* data, uint32_t size, int isRam);

// CPU handlers: the mapped page's byte; an unmapped page reads the data bus, and writes
// land only on a mapped RAM page.
uint8_t ReadCpuPage(uint32_t address);
void WriteCpuPage(uint32_t address, uint8_t value);
uint8_t ReadCpuPageOrBus(uint32_t address);
// Whether the page of CPU address a shows a chip. A window switched to a chip the image does
// not have is unmapped, so a board that keeps flags of its own takes them from here, and
// reads such pages through ReadCpuPage (open bus), never through CpuPages directly.
bool CpuPageMapped(uint32_t address);

// PRG switches: bank in units of the window size (-1 is the last bank: masks keep the low
// bits); a is the CPU address of the window's first byte. A window larger than the chip is
// filled from 2 KB pieces, repeating the chip as the missing address lines would. An
// unregistered chip unmaps the window.
void SetPrgBank2kFromChip(int chip, uint32_t a, int32_t bank);
void SetPrgBank4kFromChip(int chip, uint32_t a, int32_t bank);
void SetPrgBank8kFromChip(int chip, uint32_t a, int32_t bank);
void SetPrgBank16kFromChip(int chip, uint32_t a, int32_t bank);
void SetPrgBank32kFromChip(int chip, uint32_t a, int32_t bank);
void SetPrgBank2k(uint32_t a, int32_t bank);
void SetPrgBank4k(uint32_t a, int32_t bank);
void SetPrgBank8k(uint32_t a, int32_t bank);
void SetPrgBank16k(uint32_t a, int32_t bank);
void SetPrgBank32k(uint32_t a, int32_t bank);

// CHR switches (a is the PPU address 0x0000-0x1FFF). Each catches the picture unit up
// first; an unregistered chip changes nothing and draws nothing. A window larger than the
// chip is filled from 1 KB pieces.
void SetChrBank1kFromChip(int chip, uint32_t a, int32_t bank);
void SetChrBank2kFromChip(int chip, uint32_t a, int32_t bank);
void SetChrBank4kFromChip(int chip, uint32_t a, int32_t bank);
void SetChrBank8kFromChip(int chip, uint32_t a, int32_t bank);  // a ignored: whole 8 KB
void SetChrBank1k(uint32_t a, int32_t bank);
void SetChrBank2k(uint32_t a, int32_t bank);
void SetChrBank4k(uint32_t a, int32_t bank);
void SetChrBank8k(int32_t bank);
// Caller's buffers: no catch-up for the pointer forms (used while the picture unit is idle);
// the bank forms catch up and take the bank unmasked. All pages become writable.
void SetChrPointer8k(uint8_t* buffer);
void SetChrPointer4k(uint32_t a, uint8_t* buffer);
void SetChrBank1kFromBuffer(uint8_t* buffer, uint32_t a, int32_t bank);
void SetChrBank2kFromBuffer(uint8_t* buffer, uint32_t a, int32_t bank);
void SetChrBank4kFromBuffer(uint8_t* buffer, uint32_t a, int32_t bank);
void SetChrBank8kFromBuffer(uint8_t* buffer, int32_t bank);

// Nametables.
void SetNametablePage(uint8_t* page, int isRam, int index);
void SetNametableBanks(int bank0, int bank1, int bank2, int bank3);
void SetMirroring(int mode);
// Loaders only: mode 0-3 sets the pages and then the lock; mode 4 (four-screen) uses banks
// 0,1 and the two halves of buffer (2 KB) for pages 2,3, without catch-up.
void SetupMirroring(int mode, int lock, uint8_t* buffer);

// The battery file ("sav"): the non-null battery areas 0-3 of the cartridge, concatenated.
// Saving writes a temporary file and renames it over the old one; 1 on success or when there
// is nothing to save, 0 after a reported failure.
int SaveBatteryFile(CartridgeInfo* info);
// Loading reads the areas back in order; a short file leaves the rest as it was. With no
// file, or while SuppressBatteryLoad is set, every area is zeroed, so a game never starts
// with the previous game's cartridge RAM.
void LoadBatteryFile(CartridgeInfo* info);
