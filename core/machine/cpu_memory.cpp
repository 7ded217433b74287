// Per-address handler tables, work RAM handlers and the Game Genie's shadow tables.
#include "core/machine/cpu_memory.h"

#include <cstring>

#include "core/cartridge/cartridge.h"
#include "core/machine/helpers.h"
#include "cpu/cpu.h"

// Routes each processor address to a read and a write handler, and keeps a page cache that lets
// plain cartridge reads bypass the handlers. Mapping calls fill the tables, or the shadow tables
// for 0x8000 and up while those are active; DisableShadowHandlers then copies the shadow entries
// over the live ones. PageReadCount must follow every change to ReadHandlers, since the cache is
// derived from it.
ReadHandler ReadHandlers[kAddressSpace];
WriteHandler WriteHandlers[kAddressSpace];
ReadHandler* ShadowReadHandlers = nullptr;
WriteHandler* ShadowWriteHandlers = nullptr;
int32_t ShadowHandlersActive = 0;
uint8_t* RAM = nullptr;
int32_t PeekMode = 0;

constexpr uint32_t kShadowBase = 0x8000;
constexpr uint32_t kShadowEntries = kAddressSpace - kShadowBase;

const uint8_t* DirectReadPages[kDirectReadPages];
// Per page: how many of its addresses read through ReadCpuPage (0 at start, when every
// handler is still null).
static uint32_t PageReadCount[kDirectReadPages];
static_assert(kDirectReadPages == kCpuPageCount && kDirectReadPages * kCpuPageSize == kAddressSpace);

void RefreshDirectReadPage(uint32_t page) {
  if (page >= kDirectReadPages) return;
  // One address with another handler is enough to lose the shortcut: at a count of 2047 the page
  // goes back to null.
  DirectReadPages[page] = PageReadCount[page] == kCpuPageSize ? CpuPages[page] : nullptr;
}

void RecountDirectReadPages() {
  for (uint32_t page = 0; page < kDirectReadPages; page++) {
    uint32_t count = 0;
    for (uint32_t a = page * kCpuPageSize; a < (page + 1) * kCpuPageSize; a++)
      count += ReadHandlers[a] == ReadCpuPage;
    PageReadCount[page] = count;
    RefreshDirectReadPage(page);
  }
}

uint8_t ReadOpenBus(uint32_t) { return Cpu.dataBus; }
void IgnoreWrite(uint32_t, uint8_t) {}
// The mask keeps the low 11 bits, so 0x0800 reaches byte 0 and 0x1FFF reaches byte 0x7FF.
uint8_t ReadRam(uint32_t address) { return RAM[address & 0x7FF]; }
void WriteRam(uint32_t address, uint8_t value) { RAM[address & 0x7FF] = value; }
uint8_t ReadRamMirrored(uint32_t address) { return RAM[address & 0x7FF]; }
void WriteRamMirrored(uint32_t address, uint8_t value) { RAM[address & 0x7FF] = value; }

static ReadHandler* ReadSlot(uint32_t address) {
  // The shadow tables start at 0x8000, so address 0x8010 is entry 0x10.
  if (ShadowHandlersActive && address >= kShadowBase) return &ShadowReadHandlers[address - kShadowBase];
  return &ReadHandlers[address];
}

static WriteHandler* WriteSlot(uint32_t address) {
  if (ShadowHandlersActive && address >= kShadowBase) return &ShadowWriteHandlers[address - kShadowBase];
  return &WriteHandlers[address];
}

void MapReadRange(uint32_t start, uint32_t end, ReadHandler h) {
  if (!h) h = ReadOpenBus;
  if (end >= kAddressSpace) end = kAddressSpace - 1;
  for (uint32_t a = start; a <= end && a < kAddressSpace; a++) {
    ReadHandler* slot = ReadSlot(a);
    if (slot == &ReadHandlers[a]) {  // the shadow tables are not read by the processor
      // Counted before the slot is overwritten, while the old handler is still known. Replacing
      // ReadCpuPage by itself subtracts one and adds one, leaving the count right.
      if (*slot == ReadCpuPage) PageReadCount[a >> 11]--;
      if (h == ReadCpuPage) PageReadCount[a >> 11]++;
    }
    *slot = h;
  }
  // Partly covered pages are refreshed too: 0x8000 to 0x8FFF touches pages 16 and 17.
  for (uint32_t page = start >> 11; page <= (end >> 11) && start <= end; page++) RefreshDirectReadPage(page);
}

void MapWriteRange(uint32_t start, uint32_t end, WriteHandler h) {
  if (!h) h = IgnoreWrite;
  if (end >= kAddressSpace) end = kAddressSpace - 1;
  for (uint32_t a = start; a <= end && a < kAddressSpace; a++) *WriteSlot(a) = h;
}

ReadHandler QueryReadHandler(uint32_t address) { return *ReadSlot(address & 0xFFFF); }
WriteHandler QueryWriteHandler(uint32_t address) { return *WriteSlot(address & 0xFFFF); }

int32_t EnableShadowHandlers() {
  if (ShadowHandlersActive) return 1;  // keep the tables already allocated
  auto* reads = static_cast<ReadHandler*>(AllocateOrReport(sizeof(ReadHandler) * kShadowEntries));
  auto* writes = static_cast<WriteHandler*>(AllocateOrReport(sizeof(WriteHandler) * kShadowEntries));
  // Both tables or neither: if one allocation failed, the other is freed and the globals stay
  // untouched.
  if (!reads || !writes) {
    FreeMemory(reads);
    FreeMemory(writes);
    return 0;
  }
  ShadowReadHandlers = reads;
  ShadowWriteHandlers = writes;
  ShadowHandlersActive = 1;
  return 1;
}

void DisableShadowHandlers() {
  if (!ShadowHandlersActive) return;
  std::memcpy(&ReadHandlers[kShadowBase], ShadowReadHandlers, sizeof(ReadHandler) * kShadowEntries);
  std::memcpy(&WriteHandlers[kShadowBase], ShadowWriteHandlers, sizeof(WriteHandler) * kShadowEntries);
  // The copy above went around MapReadRange, so the counts for the upper half are stale until this
  // recount.
  RecountDirectReadPages();
  FreeMemory(ShadowReadHandlers);
  FreeMemory(ShadowWriteHandlers);
  ShadowReadHandlers = nullptr;
  ShadowWriteHandlers = nullptr;
  ShadowHandlersActive = 0;
}

void ResetHandlerTables() {
  // Open bus goes in first because the RAM ranges below overwrite part of it; the other order
  // would erase them.
  MapReadRange(0, 0xFFFF, ReadOpenBus);
  MapWriteRange(0, 0xFFFF, IgnoreWrite);
  MapReadRange(0x0000, 0x07FF, ReadRam);
  MapWriteRange(0x0000, 0x07FF, WriteRam);
  MapReadRange(0x0800, 0x1FFF, ReadRamMirrored);
  MapWriteRange(0x0800, 0x1FFF, WriteRamMirrored);
}
