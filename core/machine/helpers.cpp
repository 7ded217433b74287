// Little-endian helpers, allocation with failure reports, CRC-32.
#include "core/machine/helpers.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "core/machine/machine.h"

// Moves 16- and 32-bit values between memory and files lowest byte first, whatever the host's byte
// order, and supplies the core's allocation, text, hex digit and checksum helpers. The file
// functions build on the Store and Load pairs, and return 0 when the transfer is short.
int32_t WriteLe32ToFile(uint32_t value, FILE* file) {
  uint8_t bytes[4];
  StoreLe32(bytes, value);
  return std::fwrite(bytes, 1, 4, file) == 4 ? 4 : 0;
}

int32_t WriteLe16ToFile(uint16_t value, FILE* file) {
  uint8_t bytes[2];
  StoreLe16(bytes, value);
  return std::fwrite(bytes, 1, 2, file) == 2 ? 2 : 0;
}

int32_t ReadLe32FromFile(uint32_t* out, FILE* file) {
  uint8_t bytes[4];
  // On a short read *out keeps its old value, though the file position may have moved.
  if (std::fread(bytes, 1, 4, file) != 4) return 0;
  *out = LoadLe32(bytes);
  return 1;
}

bool SkipFileBytes(FILE* file, uint32_t size) {
  return SkipInSteps(size, [file](uint32_t step) { return std::fseek(file, long(step), SEEK_CUR) == 0; });
}

void StoreLe32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t LoadLe32(const uint8_t* p) {
  // Each byte is widened before shifting; as a plain int, a top byte of 0x80 or more would shift
  // into the sign bit.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreLe16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t LoadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void* AllocateOrReport(uint32_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) PrintError("Error allocating memory!");
  return p;
}

void* AllocateOrExit(uint32_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) {
    PrintError("Error allocating memory!  Doing a hard exit.");
    std::exit(1);
  }
  return p;
}

void FreeMemory(void* p) { std::free(p); }

char* CopyText(const char* text) {
  if (!text) return nullptr;
  size_t length = std::strlen(text);
  // Uses malloc directly, so running out of memory gives a null result without an error box.
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy) std::memcpy(copy, text, length + 1);
  return copy;
}

int32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint32_t CalcCrc32(uint32_t crc, const uint8_t* data, uint32_t length) {
  return static_cast<uint32_t>(crc32(crc, data, length));
}
