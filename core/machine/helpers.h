// Little-endian values in files and buffers, allocation with the standard failure reports,
// text copies, hexadecimal digits and CRC-32.
#pragma once

#include <cstdint>
#include <cstdio>

int32_t WriteLe32ToFile(uint32_t value, FILE* file);
int32_t ReadLe32FromFile(uint32_t* out, FILE* file);
int32_t WriteLe16ToFile(uint16_t value, FILE* file);
// Moves size bytes on through seek(step), which is handed at most 1 GB at a time (the offsets
// of fseek and of the game streams are 32 bits on the target); false when a step failed.
template <typename Seek>
bool SkipInSteps(uint32_t size, Seek seek) {
  while (size > 0) {
    uint32_t step = size > 0x40000000u ? 0x40000000u : size;
    if (!seek(step)) return false;
    size -= step;
  }
  return true;
}
// Moves size bytes on from the file's position; false when a seek failed.
bool SkipFileBytes(FILE* file, uint32_t size);
void StoreLe32(uint8_t* p, uint32_t value);
uint32_t LoadLe32(const uint8_t* p);
void StoreLe16(uint8_t* p, uint16_t value);
uint16_t LoadLe16(const uint8_t* p);

// Heap allocation; on failure reports "Error allocating memory!" and returns NULL.
// A size of 0 still allocates one byte, so it never reports a false failure.
void* AllocateOrReport(uint32_t size);
// Heap allocation; on failure reports and ends the process with exit code 1.
void* AllocateOrExit(uint32_t size);
void FreeMemory(void* p);

// A heap copy of text (freed with FreeMemory), or NULL for a null text or when memory ran out.
char* CopyText(const char* text);

// The value of a hexadecimal digit (either case), or -1 for any other character.
int32_t HexDigit(char c);

// Standard CRC-32 (as zlib's crc32): pass 0 to start, the previous result to continue.
uint32_t CalcCrc32(uint32_t crc, const uint8_t* data, uint32_t length);
