// The registry of the loaded game's extra save-state records.
#include "core/states/state_registry.h"

#include <cstdlib>
#include <cstring>

#include "core/machine/machine.h"

StateVar ExStateTable[SFMDATA_SIZE];
int32_t SFEXINDEX = 0;
void (*PreSaveHook)() = nullptr;
void (*PostSaveHook)() = nullptr;

static int32_t OverflowReported = 0;

// Records keep four tag bytes; a longer tag is cut, as the file stores it.
static char* CopyTag(const char* tag) {
  if (!tag) return nullptr;
  auto* copy = static_cast<char*>(std::calloc(5, 1));
  if (!copy) return nullptr;
  std::strncpy(copy, tag, 4);
  return copy;
}

static void FreeTag(StateVar* entry) {
  std::free(const_cast<char*>(entry->tag));
  entry->tag = nullptr;
}

void AddExState(void* pointer, uint32_t size, int multiByte, const char* tag) {
  StateVar* entry = &ExStateTable[SFEXINDEX];
  entry->pointer = pointer;
  entry->size = size;
  if (multiByte) entry->size |= StateMultiByte;
  entry->tag = CopyTag(tag);
  if (SFEXINDEX < SFMDATA_SIZE - 1) {
    SFEXINDEX++;
    ExStateTable[SFEXINDEX].pointer = nullptr;
    ExStateTable[SFEXINDEX].size = 0;
    ExStateTable[SFEXINDEX].tag = nullptr;
    return;
  }
  // The table is full: the last slot stays the terminator.
  entry->pointer = nullptr;
  entry->size = 0;
  FreeTag(entry);
  if (!OverflowReported) {
    OverflowReported = 1;
    PrintError("Error in AddExState: SFEXINDEX overflow.\nSomebody made SFMDATA_SIZE too small.");
  }
}

void ResetExState(void (*preSave)(), void (*postSave)()) {
  for (int32_t i = 0; i < SFEXINDEX; i++) FreeTag(&ExStateTable[i]);
  SFEXINDEX = 0;
  ExStateTable[0].pointer = nullptr;
  ExStateTable[0].size = 0;
  ExStateTable[0].tag = nullptr;
  PreSaveHook = preSave;
  PostSaveHook = postSave;
}
