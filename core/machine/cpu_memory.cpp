// Per-address handler tables, work RAM handlers and the Game Genie's shadow tables.
#include "core/machine/cpu_memory.h"

#include <algorithm>
#include <cstring>

#include "core/cartridge/cartridge.h"
#include "core/machine/helpers.h"
#include "cpu/cpu.h"

ReadHandler ReadHandlers[kAddressSpace];
WriteHandler WriteHandlers[kAddressSpace];
ReadHandler* ShadowReadHandlers = nullptr;
WriteHandler* ShadowWriteHandlers = nullptr;
int32_t ShadowHandlersActive = 0;
uint8_t* RAM = nullptr;
int32_t PeekMode = 0;

constexpr uint32_t kShadowBase = 0x8000;
constexpr uint32_t kShadowEntries = kAddressSpace - kShadowBase;

const uint8_t* DirectReadPages[kDirectPages];
uint8_t* DirectWritePages[kDirectPages];
// Per page: how many of its addresses read through ReadCpuPage, read work RAM and write work
// RAM (0 at start, when every handler is still null).
static uint32_t PageReadCount[kDirectPages];
static uint32_t PageRamReadCount[kDirectPages];
static uint32_t PageRamWriteCount[kDirectPages];
// Page numbers found with >> 11 index the page tables and CpuPages alike, so 32 pages of 2048
// bytes must cover the 65536 addresses exactly.
static_assert(kDirectPages == kCpuPageCount && kDirectPages * kCpuPageSize == kAddressSpace);

// The plain and mirrored handlers read the same byte, so a page that mixes them still counts as
// fully work RAM.
static bool IsRamRead(ReadHandler h) { return h == ReadRam || h == ReadRamMirrored; }
static bool IsRamWrite(WriteHandler h) { return h == WriteRam || h == WriteRamMirrored; }

// Both RAM handlers give RAM[a & 0x7FF], which on page p is RAM[a - p * 0x800].
static uint8_t* RamPageEntry(uint32_t page) { return RAM ? RAM - page * kCpuPageSize : nullptr; }

// A null CpuPages entry is copied like any other and sends the interpreter back to the handlers.
// The range check is here because callers outside the map functions pass their own page number.
void RefreshDirectReadPage(uint32_t page) {
  if (page >= kDirectPages) return;
  // One differing handler is enough to lose the direct entry: a count of 2047 leaves the page
  // null, so that handler is never bypassed.
  if (PageReadCount[page] == kCpuPageSize)
    DirectReadPages[page] = CpuPages[page];
  else if (PageRamReadCount[page] == kCpuPageSize)
    DirectReadPages[page] = RamPageEntry(page);
  else
    DirectReadPages[page] = nullptr;
}

// Only work RAM is ever written directly; a write to any other page has to reach its handler.
static void RefreshDirectWritePage(uint32_t page) {
  DirectWritePages[page] = PageRamWriteCount[page] == kCpuPageSize ? RamPageEntry(page) : nullptr;
}

static void RefreshDirectPages(uint32_t page) {
  RefreshDirectReadPage(page);
  RefreshDirectWritePage(page);
}

// Counts the live tables from scratch, ignoring the shadow tables and whatever the counts held
// before. A null handler counts as neither kind.
void RecountDirectPages() {
  for (uint32_t page = 0; page < kDirectPages; page++) {
    uint32_t pageReads = 0, ramReads = 0, ramWrites = 0;
    for (uint32_t a = page * kCpuPageSize; a < (page + 1) * kCpuPageSize; a++) {
      pageReads += ReadHandlers[a] == ReadCpuPage;
      ramReads += IsRamRead(ReadHandlers[a]);
      ramWrites += IsRamWrite(WriteHandlers[a]);
    }
    PageReadCount[page] = pageReads;
    PageRamReadCount[page] = ramReads;
    PageRamWriteCount[page] = ramWrites;
    RefreshDirectPages(page);
  }
}

// The counts depend on handlers, not on the block, so refreshing the entries suffices. With a null
// block the work RAM entries become null. The previous block is not freed here.
void SetRamBlock(uint8_t* block) {
  RAM = block;
  for (uint32_t page = 0; page < kDirectPages; page++) RefreshDirectPages(page);
}

uint8_t ReadOpenBus(uint32_t) { return Cpu.dataBus; }
void IgnoreWrite(uint32_t, uint8_t) {}
uint8_t ReadRam(uint32_t address) { return RAM[address & 0x7FF]; }
void WriteRam(uint32_t address, uint8_t value) { RAM[address & 0x7FF] = value; }
uint8_t ReadRamMirrored(uint32_t address) { return RAM[address & 0x7FF]; }
void WriteRamMirrored(uint32_t address, uint8_t value) { RAM[address & 0x7FF] = value; }

// The address must already be below 0x10000; the query functions mask it first.
static ReadHandler* ReadSlot(uint32_t address) {
  if (ShadowHandlersActive && address >= kShadowBase) return &ShadowReadHandlers[address - kShadowBase];
  return &ReadHandlers[address];
}

static WriteHandler* WriteSlot(uint32_t address) {
  if (ShadowHandlersActive && address >= kShadowBase) return &ShadowWriteHandlers[address - kShadowBase];
  return &WriteHandlers[address];
}

// Both map functions go a page at a time: the shadow boundary is a page boundary, and a
// whole page is filled and counted at once (power-on and the boards' PRG windows map whole
// pages), a part of one address by address.
static uint32_t PageFirst(uint32_t page, uint32_t start) {
  return start > page * kCpuPageSize ? start : page * kCpuPageSize;
}
static uint32_t PageLast(uint32_t page, uint32_t end) {
  const uint32_t last = page * kCpuPageSize + kCpuPageSize - 1;
  return end < last ? end : last;
}

// Mapping 0x4020-0x5FFF, for example, handles page 8 address by address from 0x4020 to 0x47FF,
// then fills pages 9 to 11 whole.
void MapReadRange(uint32_t start, uint32_t end, ReadHandler h) {
  if (!h) h = ReadOpenBus;
  if (end >= kAddressSpace) end = kAddressSpace - 1;
  const uint32_t isPage = h == ReadCpuPage, isRam = IsRamRead(h);
  // A start beyond the address space exceeds the clamped end, so the loop never runs and no page
  // index passes 31.
  for (uint32_t page = start >> 11; start <= end && page <= (end >> 11); page++) {
    const uint32_t first = PageFirst(page, start), last = PageLast(page, end);
    if (ShadowHandlersActive && first >= kShadowBase) {  // the shadow tables are not read by the processor
      std::fill(ShadowReadHandlers + (first - kShadowBase), ShadowReadHandlers + (last + 1 - kShadowBase), h);
      // The counts and direct entries describe the live tables, so a shadow fill must leave them
      // alone.
      continue;
    }
    if (last - first + 1 == kCpuPageSize) {
      std::fill(ReadHandlers + first, ReadHandlers + last + 1, h);
      // Every old handler of the page is gone, so the count is set outright instead of adjusted.
      PageReadCount[page] = isPage * kCpuPageSize;
      PageRamReadCount[page] = isRam * kCpuPageSize;
    } else {
      for (uint32_t a = first; a <= last; a++) {
        // The old handler must be examined before it is overwritten below. Replacing ReadCpuPage
        // with another handler adds 0 - 1, which wraps in unsigned arithmetic and lowers the count
        // by one. This works only if the count was right beforehand.
        PageReadCount[page] += isPage - uint32_t(ReadHandlers[a] == ReadCpuPage);
        PageRamReadCount[page] += isRam - uint32_t(IsRamRead(ReadHandlers[a]));
        ReadHandlers[a] = h;
      }
    }
    RefreshDirectReadPage(page);
  }
}

// Works as MapReadRange does, but only work RAM handlers are counted.
void MapWriteRange(uint32_t start, uint32_t end, WriteHandler h) {
  if (!h) h = IgnoreWrite;
  if (end >= kAddressSpace) end = kAddressSpace - 1;
  const uint32_t isRam = IsRamWrite(h);
  for (uint32_t page = start >> 11; start <= end && page <= (end >> 11); page++) {
    const uint32_t first = PageFirst(page, start), last = PageLast(page, end);
    if (ShadowHandlersActive && first >= kShadowBase) {
      std::fill(ShadowWriteHandlers + (first - kShadowBase), ShadowWriteHandlers + (last + 1 - kShadowBase),
                h);
      continue;
    }
    if (last - first + 1 == kCpuPageSize) {
      std::fill(WriteHandlers + first, WriteHandlers + last + 1, h);
      PageRamWriteCount[page] = isRam * kCpuPageSize;
    } else {
      for (uint32_t a = first; a <= last; a++) {
        PageRamWriteCount[page] += isRam - uint32_t(IsRamWrite(WriteHandlers[a]));
        WriteHandlers[a] = h;
      }
    }
    RefreshDirectWritePage(page);
  }
}

// While the shadow tables are active, an address from 0x8000 yields the cartridge's handler, not
// the one the processor runs.
ReadHandler QueryReadHandler(uint32_t address) { return *ReadSlot(address & 0xFFFF); }
WriteHandler QueryWriteHandler(uint32_t address) { return *WriteSlot(address & 0xFFFF); }

// Returns 1 when the tables are active and 0 when memory ran out. The live handlers are not copied
// in; the shadow entries are filled by later map calls. Calls do not nest: one
// DisableShadowHandlers ends the mode.
int32_t EnableShadowHandlers() {
  if (ShadowHandlersActive) return 1;  // keep the tables already allocated
  auto* reads = static_cast<ReadHandler*>(AllocateOrReport(sizeof(ReadHandler) * kShadowEntries));
  auto* writes = static_cast<WriteHandler*>(AllocateOrReport(sizeof(WriteHandler) * kShadowEntries));
  // Both tables or neither: after a failure the globals are unchanged and mapping still goes to
  // the live tables.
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
  // The whole upper half is replaced, so handlers installed directly in the live tables from
  // 0x8000 up are lost here.
  std::memcpy(&ReadHandlers[kShadowBase], ShadowReadHandlers, sizeof(ReadHandler) * kShadowEntries);
  std::memcpy(&WriteHandlers[kShadowBase], ShadowWriteHandlers, sizeof(WriteHandler) * kShadowEntries);
  // The copies bypassed the page counts, so without this the interpreter could keep using direct
  // entries of the replaced handlers.
  RecountDirectPages();
  FreeMemory(ShadowReadHandlers);
  FreeMemory(ShadowWriteHandlers);
  ShadowReadHandlers = nullptr;
  ShadowWriteHandlers = nullptr;
  ShadowHandlersActive = 0;
}

// The order matters: the wide fills come first and the work RAM ranges then override pages 0 to 3.
// With the shadow tables active, the part from 0x8000 fills those instead.
void ResetHandlerTables() {
  MapReadRange(0, 0xFFFF, ReadOpenBus);
  MapWriteRange(0, 0xFFFF, IgnoreWrite);
  MapReadRange(0x0000, 0x07FF, ReadRam);
  MapWriteRange(0x0000, 0x07FF, WriteRam);
  MapReadRange(0x0800, 0x1FFF, ReadRamMirrored);
  MapWriteRange(0x0800, 0x1FFF, WriteRamMirrored);
}
