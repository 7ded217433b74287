// Inspecting reads, pokes, raw dumps and loads of CPU memory for the debugger and memory
// viewer. Every read goes through the read handlers with PeekMode set, so registers with
// read side effects (PPU status, controller shift registers) are left as the game left them.
#include <cstdio>

#include "core/cartridge/cartridge.h"
#include "core/debugger/debugger.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/driver.h"

namespace {

constexpr uint32_t kChunk = 4096;

// Writes the chunk and reports whether all of it went out.
bool WriteChunk(FILE* file, const uint8_t* data, uint32_t count) {
  return std::fwrite(data, 1, count, file) == count;
}

bool CloseWritten(FILE* file, bool ok) {
  if (std::fflush(file) != 0) ok = false;
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

}  // namespace

void ReadMemoryRange(uint32_t start, uint32_t count, MemoryRangeFn fn) {
  PeekScope peek;
  for (uint32_t i = 0; i < count; i++) {
    uint32_t address = (start + i) & 0xFFFF;
    fn(address, PeekByte(address));
  }
}

uint8_t PeekMemory(uint32_t address) {
  PeekScope peek;
  return PeekByte(address);
}

void PokeMemory(uint32_t address, uint8_t value, int32_t direct) {
  address &= 0xFFFF;
  if (!direct) {
    WriteHandlers[address](address, value);
    return;
  }
  // Straight into whatever the page maps, ROM included: the game sees the changed image.
  uint8_t* page = CpuPages[address >> 11];
  if (page) page[address] = value;
}

int32_t DumpMemory(const char* path, uint32_t start, uint32_t end) {
  FILE* file = ZELVD_OpenFile(path, "wb");
  if (!file) return 0;
  start &= 0xFFFF;
  end &= 0xFFFF;
  bool ok = true;
  if (start <= end) {
    PeekScope peek;
    uint8_t chunk[kChunk];
    uint32_t address = start;
    while (ok && address <= end) {
      uint32_t count = end - address + 1;
      if (count > kChunk) count = kChunk;
      for (uint32_t i = 0; i < count; i++) chunk[i] = PeekByte(address + i);
      ok = WriteChunk(file, chunk, count);
      address += count;
    }
  }
  return CloseWritten(file, ok) ? 1 : 0;
}

int32_t LoadMemoryFile(const char* path, uint32_t start, int32_t direct) {
  FILE* file = ZELVD_OpenFile(path, "rb");
  if (!file) return 0;
  start &= 0xFFFF;
  // The file's length is never trusted: at most the bytes from start up to 0xFFFF are read,
  // and a shorter file simply ends the load early.
  uint32_t remaining = 0x10000 - start;
  uint32_t address = start;
  uint8_t chunk[kChunk];
  while (remaining > 0) {
    uint32_t want = remaining < kChunk ? remaining : kChunk;
    uint32_t got = uint32_t(std::fread(chunk, 1, want, file));
    for (uint32_t i = 0; i < got; i++) PokeMemory(address + i, chunk[i], direct);
    address += got;
    remaining -= got;
    if (got < want) break;
  }
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok ? 1 : 0;
}

int32_t DumpPpuMemory(const char* path, uint32_t start, uint32_t end) {
  FILE* file = ZELVD_OpenFile(path, "wb");
  if (!file) return 0;
  start &= 0x1FFF;
  end &= 0x1FFF;
  bool ok = true;
  if (start <= end) {
    uint8_t chunk[0x2000];
    uint32_t count = end - start + 1;
    for (uint32_t i = 0; i < count; i++) {
      uint32_t a = start + i;
      const uint8_t* page = ChrPages[a >> 10];
      chunk[i] = page ? page[a] : 0;  // a page no board has mapped yet reads as zero
    }
    ok = WriteChunk(file, chunk, count);
  }
  return CloseWritten(file, ok) ? 1 : 0;
}
