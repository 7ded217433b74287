// Named memory blocks: Windows file mappings on the paging file, heap memory elsewhere.
#include "core/machine/shared_memory.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

SharedBlock GameMemShared;
SharedBlock RamShared;
SharedBlock BotInputShared;

uint8_t* CreateHeapBlock(SharedBlock* block, uint32_t size) {
  *block = SharedBlock{};
  // calloc: a block that stands in for a mapping starts zeroed, as a new mapping does.
  auto* data = static_cast<uint8_t*>(std::calloc(size ? size : 1, 1));
  if (!data) return nullptr;
  block->data = data;
  block->size = size;
  block->kind = SHARED_HEAP;
  return data;
}

uint8_t* CreateSharedBlock(SharedBlock* block, const char* name, uint32_t size,
                           int32_t shareExisting) {
#ifdef _WIN32
  *block = SharedBlock{};
  // Default security descriptor, backed by the paging file.
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
  if (mapping) {
    int32_t existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (existed && !shareExisting) {
      // Another instance owns this block: keep out of its memory.
      CloseHandle(mapping);
      uint8_t* data = CreateHeapBlock(block, size);
      block->existed = 1;
      return data;
    }
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    if (view) {
      block->data = static_cast<uint8_t*>(view);
      block->size = size;
      block->kind = SHARED_MAPPING;
      block->existed = existed;
      block->mapping = mapping;
      return block->data;
    }
    CloseHandle(mapping);
  }
  // Could not be mapped: private memory keeps the core running.
  return CreateHeapBlock(block, size);
#else
  (void)name;
  (void)shareExisting;
  return CreateHeapBlock(block, size);
#endif
}

void ReleaseSharedBlock(SharedBlock* block) {
  switch (block->kind) {
    case SHARED_MAPPING:
#ifdef _WIN32
      UnmapViewOfFile(block->data);
      CloseHandle(static_cast<HANDLE>(block->mapping));
#endif
      break;
    case SHARED_HEAP:
      std::free(block->data);
      break;
    default:
      break;
  }
  *block = SharedBlock{};
}
