// The processor's view of the address space: one read and one write handler per address,
// the 2 KB work RAM, and the shadow tables that hold a game's cartridge handlers while the
// Game Genie program runs.
#pragma once

#include <cstdint>

using ReadHandler = uint8_t (*)(uint32_t address);
using WriteHandler = void (*)(uint32_t address, uint8_t value);

constexpr uint32_t kAddressSpace = 0x10000;
constexpr uint32_t kRamSize = 0x800;

extern ReadHandler ReadHandlers[kAddressSpace];
extern WriteHandler WriteHandlers[kAddressSpace];
extern ReadHandler* ShadowReadHandlers;  // 0x8000-0xFFFF while ShadowHandlersActive
extern WriteHandler* ShadowWriteHandlers;
extern int32_t ShadowHandlersActive;

extern uint8_t* RAM;      // 2 KB at 0x0000-0x07FF, mirrored up to 0x1FFF
extern int32_t PeekMode;  // 1 while reads only inspect: handlers skip their side effects

// Caches of the two tables for the plain interpreter, one entry per 2 KB page (a >> 11),
// each the page's data pointer minus the page's base address (so the byte at a is entry[a])
// or null (go through the handlers). A read page is direct when every one of its 2048 read
// handlers is ReadCpuPage (entry CpuPages[page]) or every one is a work RAM read (entry into
// RAM); a write page when every write handler is a work RAM write. The handler tables stay
// the authority: MapReadRange, MapWriteRange, the page switches, SetRamBlock and every other
// change of the tables call the refresh functions below.
constexpr uint32_t kDirectPages = 32;
extern const uint8_t* DirectReadPages[kDirectPages];
extern uint8_t* DirectWritePages[kDirectPages];
// After CpuPages[page] changed.
void RefreshDirectReadPage(uint32_t page);
// After ReadHandlers or WriteHandlers was changed other than through MapReadRange and
// MapWriteRange.
void RecountDirectPages();
// Points RAM at a 2 KB block and the direct pages of work RAM at it. Whoever replaces the RAM
// block goes through here, or the plain interpreter would keep reading the old one.
void SetRamBlock(uint8_t* block);

// Installs h from start to end inclusive (nothing when end < start); NULL means open bus
// (reads) or ignore (writes). Addresses from 0x8000 go to the shadow tables while active.
void MapReadRange(uint32_t start, uint32_t end, ReadHandler h);
void MapWriteRange(uint32_t start, uint32_t end, WriteHandler h);
ReadHandler QueryReadHandler(uint32_t address);
WriteHandler QueryWriteHandler(uint32_t address);

int32_t EnableShadowHandlers();
void DisableShadowHandlers();

// Power-on fill: open bus and ignored writes everywhere, then work RAM and its mirrors.
void ResetHandlerTables();

uint8_t ReadOpenBus(uint32_t address);
void IgnoreWrite(uint32_t address, uint8_t value);
uint8_t ReadRam(uint32_t address);
void WriteRam(uint32_t address, uint8_t value);
uint8_t ReadRamMirrored(uint32_t address);
void WriteRamMirrored(uint32_t address, uint8_t value);

// Saves PeekMode, sets it, and restores the previous value when it goes out of scope, so
// nested inspections (a peek inside the dry pass) never switch side effects back on.
class PeekScope {
 public:
  PeekScope() : saved_(PeekMode) { PeekMode = 1; }
  ~PeekScope() { PeekMode = saved_; }
  PeekScope(const PeekScope&) = delete;
  PeekScope& operator=(const PeekScope&) = delete;

 private:
  int32_t saved_;
};

// The byte the read handlers give for address (taken modulo 64 KB). Call it under a
// PeekScope to look without side effects.
inline uint8_t PeekByte(uint32_t address) {
  address &= 0xFFFF;
  return ReadHandlers[address](address);
}
