// Cartridge memory mapping: page tables, chip registries, switches, mirroring, battery file.
#include "core/cartridge.h"

#include "cpu/cpu.h"

// Provides the storage for the page tables, chip registries and mirroring flags, with function
// bodies that leave all of it unchanged. The arrays have static storage, so pointers start null
// and sizes, masks and flags start at zero. Registering a chip or switching a bank therefore has
// no effect on a later read, which yields 0 whatever was mapped before.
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
// Initialised to the address of ChrPages before any function runs, so indexing through it is valid
// from the start; the entries it reaches are null.
uint8_t** ActiveChrPages = ChrPages;
uint8_t ChrPageIsRam;
uint8_t* NametablePages[4];
uint8_t NametablePageIsRam;
int32_t MirroringLocked;
int32_t SuppressBatteryLoad;

// PLACEHOLDER(cartridge mapping): not built yet.
void UnmapAllPages() {}
void RegisterPrgChip(int, uint8_t*, uint32_t, int) {}
void RegisterChrChip(int, uint8_t*, uint32_t, int) {}
// The result does not depend on the address or on CpuPages, so null page entries are never
// dereferenced.
uint8_t ReadCpuPage(uint32_t) { return 0; }
void WriteCpuPage(uint32_t, uint8_t) {}
uint8_t ReadCpuPageOrBus(uint32_t) { return 0; }
void SetPrgBank2kFromChip(int, uint32_t, int32_t) {}
void SetPrgBank4kFromChip(int, uint32_t, int32_t) {}
void SetPrgBank8kFromChip(int, uint32_t, int32_t) {}
void SetPrgBank16kFromChip(int, uint32_t, int32_t) {}
void SetPrgBank32kFromChip(int, uint32_t, int32_t) {}
void SetPrgBank2k(uint32_t, int32_t) {}
void SetPrgBank4k(uint32_t, int32_t) {}
void SetPrgBank8k(uint32_t, int32_t) {}
void SetPrgBank16k(uint32_t, int32_t) {}
void SetPrgBank32k(uint32_t, int32_t) {}
void SetChrBank1kFromChip(int, uint32_t, int32_t) {}
void SetChrBank2kFromChip(int, uint32_t, int32_t) {}
void SetChrBank4kFromChip(int, uint32_t, int32_t) {}
void SetChrBank8kFromChip(int, uint32_t, int32_t) {}
void SetChrBank1k(uint32_t, int32_t) {}
void SetChrBank2k(uint32_t, int32_t) {}
void SetChrBank4k(uint32_t, int32_t) {}
void SetChrBank8k(int32_t) {}
void SetChrPointer8k(uint8_t*) {}
void SetChrPointer4k(uint32_t, uint8_t*) {}
void SetChrBank1kFromBuffer(uint8_t*, uint32_t, int32_t) {}
void SetChrBank2kFromBuffer(uint8_t*, uint32_t, int32_t) {}
void SetChrBank4kFromBuffer(uint8_t*, uint32_t, int32_t) {}
void SetChrBank8kFromBuffer(uint8_t*, int32_t) {}
void SetNametablePage(uint8_t*, int, int) {}
void SetNametableBanks(int, int, int, int) {}
void SetMirroring(int) {}
void SetupMirroring(int, int, uint8_t*) {}
// Returns 1 without looking at its argument or opening a file, so a null CartridgeInfo gives the
// same result.
int SaveBatteryFile(CartridgeInfo*) { return 1; }
void LoadBatteryFile(CartridgeInfo*) {}
