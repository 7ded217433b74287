// Cheats: the list, the page map RAM-write cheats and the search see memory through, and the
// read substitutes chained over whatever handlers stand at their addresses.
#include "core/cheats/cheats.h"

#include <cstdlib>
#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/helpers.h"

CheatListHead CheatList = {nullptr, nullptr};
int32_t CheatsChanged = 0;
uint8_t* CheatPageMap[kCheatPageCount] = {};
SubstituteCheat SubstituteCheats[kSubstituteCheatSlots] = {};
int32_t SubstituteCheatCount = 0;

static const char kNoCheatMemory[] = "Error allocating memory for cheat data.";

static char* CopyName(const char* name) {
  if (!name) name = "";
  size_t length = std::strlen(name);
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy) std::memcpy(copy, name, length + 1);
  return copy;
}

// A compare value is a byte or none; anything else from a caller would be written to the
// cheat file as more than two digits and read back as another value.
static int32_t NormaliseCompare(int32_t compare) { return compare < 0 ? -1 : (compare & 0xFF); }

static CheatEntry* CheatAt(uint32_t n) {
  CheatEntry* entry = CheatList.head;
  while (entry && n) {
    entry = entry->next;
    n--;
  }
  return entry;
}

// ---- Read substitutes --------------------------------------------------------------------------

uint8_t ReadSubstituteCheat(uint32_t address) {
  address &= 0xFFFF;
  for (int32_t i = 0; i < SubstituteCheatCount; i++) {
    const SubstituteCheat& s = SubstituteCheats[i];
    if (s.address != address) continue;
    if (s.compare < 0) return s.value;
    uint8_t real = s.savedHandler(address);
    return real == uint8_t(s.compare) ? s.value : real;
  }
  // Not in the table: only reachable when the table was emptied without restoring.
  return ReadOpenBus(address);
}

static void RestoreSubstitutedHandlers() {
  for (int32_t i = 0; i < SubstituteCheatCount; i++)
    MapReadRange(SubstituteCheats[i].address, SubstituteCheats[i].address, SubstituteCheats[i].savedHandler);
  SubstituteCheatCount = 0;
}

// Query and install are shadow-aware, so substitutes set up while the Game Genie's own program
// runs land in the game's shadow tables and come out with them.
static void InstallPass() {
  for (CheatEntry* c = CheatList.head; c; c = c->next) {
    if (c->type != 1 || !c->enabled) continue;
    ReadHandler old = QueryReadHandler(c->address);
    if (old == ReadSubstituteCheat) continue;  // an earlier cheat holds this address
    if (SubstituteCheatCount >= kSubstituteCheatSlots) break;
    SubstituteCheat& s = SubstituteCheats[SubstituteCheatCount++];
    s.address = c->address;
    s.value = c->value;
    s.compare = c->compare;
    s.savedHandler = old;
    MapReadRange(c->address, c->address, ReadSubstituteCheat);
  }
}

void InstallSubstituteCheats() {
  SubstituteCheatCount = 0;  // the power-on tables are fresh: nothing to put back
  InstallPass();
}

void RebuildSubstituteCheats() {
  RestoreSubstitutedHandlers();
  InstallPass();
}

// ---- Page map and RAM-write cheats -------------------------------------------------------------

void ClearCheatPageMap() {
  for (auto& page : CheatPageMap) page = nullptr;
}

void RegisterCheatRam(int32_t count, uint32_t address, uint8_t* buffer) {
  // Pages are whole kilobytes: a buffer starting inside a page would be read before its start.
  if (count <= 0 || !buffer || (address & 0x3FF)) return;
  uint32_t first = (address & 0xFFFF) >> 10;
  for (uint32_t i = 0; i < uint32_t(count) && first + i < kCheatPageCount; i++)
    CheatPageMap[first + i] = buffer + i * 1024 - (first + i) * 1024;
}

void ApplyRamCheats() {
  for (CheatEntry* c = CheatList.head; c; c = c->next) {
    if (!c->enabled || c->type != 0) continue;
    if (uint8_t* page = CheatPageMap[c->address >> 10]) page[c->address] = c->value;
  }
}

// ---- The list ----------------------------------------------------------------------------------

int32_t AppendCheat(const char* name, uint16_t address, uint8_t value, int32_t compare, int32_t type,
                    int32_t enabled) {
  auto* entry = static_cast<CheatEntry*>(std::malloc(sizeof(CheatEntry)));
  char* copy = entry ? CopyName(name) : nullptr;
  if (!copy) {
    std::free(entry);
    ZELVD_ShowErrorBox(kNoCheatMemory);
    return 0;
  }
  entry->next = nullptr;
  entry->name = copy;
  entry->address = address;
  entry->value = value;
  entry->compare = NormaliseCompare(compare);
  entry->type = type;
  entry->enabled = enabled ? 1 : 0;
  if (CheatList.tail)
    CheatList.tail->next = entry;
  else
    CheatList.head = entry;
  CheatList.tail = entry;
  return 1;
}

void FreeCheatList() {
  CheatEntry* entry = CheatList.head;
  while (entry) {
    CheatEntry* next = entry->next;
    std::free(entry->name);
    std::free(entry);
    entry = next;
  }
  CheatList.head = CheatList.tail = nullptr;
}

int32_t AddCheat(const char* name, int32_t address, int32_t value, int32_t compare, int32_t type) {
  if (!AppendCheat(name, uint16_t(address), uint8_t(value), compare, type, 1)) return 0;
  CheatsChanged = 1;
  RebuildSubstituteCheats();
  return 1;
}

int32_t DeleteCheat(uint32_t n) {
  CheatEntry* previous = nullptr;
  CheatEntry* entry = CheatList.head;
  for (uint32_t i = 0; entry && i < n; i++) {
    previous = entry;
    entry = entry->next;
  }
  if (!entry) return 0;
  if (previous)
    previous->next = entry->next;
  else
    CheatList.head = entry->next;
  if (CheatList.tail == entry) CheatList.tail = previous;
  std::free(entry->name);
  std::free(entry);
  CheatsChanged = 1;
  RebuildSubstituteCheats();
  return 1;
}

int32_t ModifyCheat(uint32_t n, const char* name, int32_t address, int32_t value, int32_t compare,
                    int32_t enabled, int32_t type) {
  CheatEntry* entry = CheatAt(n);
  if (!entry) return 0;
  if (name) {
    char* copy = CopyName(name);
    if (!copy) {
      ZELVD_ShowErrorBox(kNoCheatMemory);
      return 0;
    }
    std::free(entry->name);
    entry->name = copy;
  }
  if (address >= 0) entry->address = uint16_t(address);
  if (value >= 0) entry->value = uint8_t(value);
  if (enabled >= 0) entry->enabled = enabled ? 1 : 0;
  entry->compare = NormaliseCompare(compare);
  entry->type = type;
  CheatsChanged = 1;
  RebuildSubstituteCheats();
  return 1;
}

int32_t GetCheat(uint32_t n, char** name, uint32_t* address, uint8_t* value, int32_t* compare,
                 int32_t* enabled, int32_t* type) {
  CheatEntry* entry = CheatAt(n);
  if (!entry) return 0;
  if (name) *name = entry->name;
  if (address) *address = entry->address;
  if (value) *value = entry->value;
  if (compare) *compare = entry->compare;
  if (enabled) *enabled = entry->enabled;
  if (type) *type = entry->type;
  return 1;
}

int32_t ToggleCheat(uint32_t n) {
  CheatEntry* entry = CheatAt(n);
  if (!entry) return -1;
  entry->enabled = entry->enabled ? 0 : 1;
  CheatsChanged = 1;
  RebuildSubstituteCheats();
  return entry->enabled;
}

void ListCheats(CheatListFn fn, void* user) {
  if (!fn) return;
  for (CheatEntry* c = CheatList.head; c; c = c->next)
    if (!fn(c->name, c->address, c->value, c->compare, c->enabled, c->type, user)) break;
}

// ---- Codes -------------------------------------------------------------------------------------

int32_t DecodeGameGenieCode(const char* text, uint16_t* address, uint8_t* value, int32_t* compare) {
  static const char kLetters[] = "APZLGITYEOXUKSVN";
  if (!text) return 0;
  size_t length = std::strlen(text);
  if (length != 6 && length != 8) return 0;
  uint32_t k[8] = {};
  for (size_t i = 0; i < length; i++) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (uint32_t j = 0; j < 16; j++)
      if (kLetters[j] == c) k[i] = j;  // a letter outside the alphabet counts as 0
  }
  uint32_t a = 0x8000 | (k[3] & 7) << 12 | (k[5] & 7) << 8 | (k[4] & 8) << 8 | (k[2] & 7) << 4 |
               (k[1] & 8) << 4 | (k[4] & 7) | (k[3] & 8);
  uint32_t v = (k[1] & 7) << 4 | (k[0] & 8) << 4 | (k[0] & 7);
  int32_t cmp = -1;
  if (length == 6) {
    v |= k[5] & 8;
  } else {
    v |= k[7] & 8;
    cmp = int32_t((k[7] & 7) << 4 | (k[6] & 8) << 4 | (k[6] & 7) | (k[5] & 8));
  }
  if (address) *address = uint16_t(a);
  if (value) *value = uint8_t(v);
  if (compare) *compare = cmp;
  return 1;
}

// Only the address is settled for these codes: the last two bytes give it, the first two and
// the value are not used (the text cheat console is the one caller).
int32_t DecodeParCode(const char* text, uint16_t* address, uint8_t* value, int32_t* compare, int32_t* type) {
  if (!text || std::strlen(text) != 8) return 0;
  uint32_t b[4];
  for (int i = 0; i < 4; i++) {
    int32_t high = HexDigit(text[2 * i]);
    int32_t low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return 0;
    b[i] = uint32_t(high << 4 | low);
  }
  uint32_t a = ((b[3] << 8) | (b[2] + 0x7F)) & 0xFFFF;
  if (address) *address = uint16_t(a);
  if (value) *value = 0;
  if (compare) *compare = -1;
  if (type) *type = a > 0xFF ? 1 : 0;
  return 1;
}
