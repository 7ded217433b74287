// The cheat search: remembers a value per CPU address and narrows the candidates step by
// step. Values come straight from the page buffers, so the search has no side effects and
// read substitutes do not show.
#include <cstdlib>

#include "core/cheats/cheats.h"
#include "core/machine/driver.h"

uint16_t* CheatSearchBuffer = nullptr;

constexpr uint32_t kSearchEntries = 0x10000;

static bool Visible(uint32_t address) { return CheatPageMap[address >> 10] != nullptr; }
static uint8_t Current(uint32_t address) { return CheatPageMap[address >> 10][address]; }
static bool IsCandidate(uint32_t address) {
  return !(CheatSearchBuffer[address] & (kSearchExcluded | kSearchUnavailable)) && Visible(address);
}

// The first operation that needs the buffer makes it, with nothing searchable yet.
static bool EnsureSearchBuffer() {
  if (CheatSearchBuffer) return true;
  auto* buffer = static_cast<uint16_t*>(std::malloc(kSearchEntries * sizeof(uint16_t)));
  if (!buffer) {
    ZELVD_ShowErrorBox("Error allocating memory for cheat data.");
    return false;
  }
  for (uint32_t a = 0; a < kSearchEntries; a++) buffer[a] = kSearchUnavailable;
  CheatSearchBuffer = buffer;
  return true;
}

void FreeCheatSearchBuffer() {
  std::free(CheatSearchBuffer);
  CheatSearchBuffer = nullptr;
}

void BeginCheatSearch() {
  if (!EnsureSearchBuffer()) return;
  for (uint32_t a = 0; a < kSearchEntries; a++)
    CheatSearchBuffer[a] = Visible(a) ? Current(a) : kSearchUnavailable;
}

static bool Passes(int32_t mode, uint8_t original, uint8_t current, uint8_t v1, uint8_t v2) {
  int32_t change = original > current ? original - current : current - original;
  switch (mode) {
    case SEARCH_ORIGINAL_AND_CURRENT:
      return original == v1 && current == v2;
    case SEARCH_ORIGINAL_AND_CHANGE:
      return original == v1 && change == v2;
    case SEARCH_CHANGE:
      return change == v2;
    case SEARCH_CHANGED:
      return original != current;
    case SEARCH_DECREASED:
      return current < original;
    case SEARCH_INCREASED:
      return current > original;
    default:
      return true;
  }
}

void FilterCheatSearch(int32_t mode, uint8_t v1, uint8_t v2) {
  if (!EnsureSearchBuffer()) return;
  for (uint32_t a = 0; a < kSearchEntries; a++) {
    if (!IsCandidate(a)) continue;
    if (!Passes(mode, uint8_t(CheatSearchBuffer[a]), Current(a), v1, v2))
      CheatSearchBuffer[a] |= kSearchExcluded;
  }
  // "Value increased" moves the baseline along, so repeated steps find a value that keeps
  // rising; "Value decreased" keeps it, and a second step compares with the same originals.
  if (mode > SEARCH_DECREASED) SetCheatSearchOriginals();
}

void SetCheatSearchOriginals() {
  if (!CheatSearchBuffer) return;
  for (uint32_t a = 0; a < kSearchEntries; a++) {
    uint16_t& entry = CheatSearchBuffer[a];
    if (entry & (kSearchExcluded | kSearchUnavailable)) continue;
    entry = Visible(a) ? Current(a) : uint16_t(entry | kSearchUnavailable);
  }
}

void ClearCheatSearchExclusions() {
  if (!CheatSearchBuffer) return;
  for (uint32_t a = 0; a < kSearchEntries; a++) CheatSearchBuffer[a] &= uint16_t(~kSearchExcluded);
}

int32_t CountCheatSearchResults() {
  if (!CheatSearchBuffer) return 0;
  int32_t count = 0;
  for (uint32_t a = 0; a < kSearchEntries; a++)
    if (IsCandidate(a)) count++;
  return count;
}

void ListCheatSearchResults(CheatResultFn fn, void* user) {
  if (!CheatSearchBuffer) {
    EnsureSearchBuffer();  // a fresh buffer holds no candidates
    return;
  }
  if (!fn) return;
  for (uint32_t a = 0; a < kSearchEntries; a++)
    if (IsCandidate(a) && !fn(a, uint8_t(CheatSearchBuffer[a]), Current(a), user)) return;
}

void GetCheatSearchResults(int32_t first, int32_t last, CheatResultRangeFn fn) {
  if (!CheatSearchBuffer) {
    EnsureSearchBuffer();
    return;
  }
  if (!fn) return;
  int32_t number = 0;
  for (uint32_t a = 0; a < kSearchEntries && number <= last; a++) {
    if (!IsCandidate(a)) continue;
    if (number >= first && !fn(a, uint8_t(CheatSearchBuffer[a]), Current(a))) return;
    number++;
  }
}
