// Named memory blocks that other processes can map (Windows file mappings on the paging
// file), with private heap memory where a block cannot or must not be shared. Each block
// records how it was made so that it is released the same way.
#pragma once

#include <cstdint>

enum : int32_t {
  SHARED_NONE = 0,     // not made, or released
  SHARED_MAPPING = 1,  // a view of a named mapping
  SHARED_HEAP = 2,     // private zeroed heap memory
};

struct SharedBlock {
  uint8_t* data;
  uint32_t size;
  int32_t kind;     // SHARED_*
  int32_t existed;  // the name existed already (another process made it)
  void* mapping;    // the mapping handle while kind is SHARED_MAPPING
};

// Makes a block of size bytes named name. When the name already exists the block is shared
// with its maker if shareExisting is set, else the mapping is dropped and the block is
// private heap memory. A block that cannot be mapped falls back to zeroed heap memory; the
// result is null only when that fails too. Natively every block is heap memory.
uint8_t* CreateSharedBlock(SharedBlock* block, const char* name, uint32_t size,
                           int32_t shareExisting);
// A private zeroed heap block recorded the same way. Null when the allocation fails.
uint8_t* CreateHeapBlock(SharedBlock* block, uint32_t size);
// Unmaps and closes a mapping, or frees heap memory; the record becomes empty. An empty
// record is left alone.
void ReleaseSharedBlock(SharedBlock* block);

// How the machine's blocks were made ("zelv.GameMemBlock", "zelv.RAM", "zelv.BotInput").
extern SharedBlock GameMemShared;
extern SharedBlock RamShared;
extern SharedBlock BotInputShared;
