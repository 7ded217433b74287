// One save-state variable and the registry of the loaded game's extra records.
#pragma once

#include <cstdint>

constexpr uint32_t StateMultiByte = 0x80000000u;
constexpr uint32_t StateSubTable = 0xFFFFFFFFu;

// {address, byte count with StateMultiByte in bit 31, tag of up to four characters}.
// Tables end with an entry whose pointer is null; size StateSubTable points to a table.
struct StateVar {
  void* pointer;
  uint32_t size;
  const char* tag;
};

constexpr int32_t SFMDATA_SIZE = 64;

// Registers one variable (or, with size StateSubTable and a null tag, a whole table) in the
// game's extra records (section 16). At most SFMDATA_SIZE - 1 entries.
void AddExState(void* pointer, uint32_t size, int multiByte, const char* tag);
// Empties the extra records and sets the hooks run around writing them.
void ResetExState(void (*preSave)(), void (*postSave)());
