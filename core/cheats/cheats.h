// Cheats: RAM-write and read-substitute cheats, the per-game cheat file, Game Genie and
// Pro Action Replay code decoding, and the search over the console's memory.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/machine/cpu_memory.h"

// One cheat; the list owns the entry and its name.
struct CheatEntry {
  CheatEntry* next;
  char* name;  // NUL-terminated copy
  uint16_t address;
  uint8_t value;
  int32_t compare;  // -1 none, else 0-255
  int32_t type;     // 0 RAM write every frame, 1 read substitute
  int32_t enabled;  // 0 or 1
};

// Entries in insertion order; a cheat is addressed by its 0-based position.
struct CheatListHead {
  CheatEntry* head;
  CheatEntry* tail;
};
extern CheatListHead CheatList;
extern int32_t CheatsChanged;  // set by every list change, cleared by LoadCheats

// One pointer per 1 KB page of CPU space: the page's buffer minus the page's CPU base, so
// CheatPageMap[a >> 10][a] is the byte at a. NULL: invisible to RAM-write cheats and search.
constexpr int kCheatPageCount = 64;
extern uint8_t* CheatPageMap[kCheatPageCount];

// The read substitutes installed in the read-handler table, rebuilt after every list change.
struct SubstituteCheat {
  uint16_t address;
  uint8_t value;
  int32_t compare;           // -1 none
  ReadHandler savedHandler;  // what stood at the address before
};
constexpr int kSubstituteCheatSlots = 256;
extern SubstituteCheat SubstituteCheats[kSubstituteCheatSlots];
extern int32_t SubstituteCheatCount;

// Search state, one entry per CPU address: bits 0-7 the original value, 0x4000 excluded,
// 0x8000 not searchable. Allocated by the first search operation, freed by FlushCheats.
constexpr uint16_t kSearchExcluded = 0x4000;
constexpr uint16_t kSearchUnavailable = 0x8000;
extern uint16_t* CheatSearchBuffer;

// ---- The list (n is a 0-based position) -------------------------------------------------------

// Appends an enabled cheat; 1, or 0 (nothing added) when memory runs out.
int32_t AddCheat(const char* name, int32_t address, int32_t value, int32_t compare, int32_t type);
// 1, or 0 when n is past the end.
int32_t DeleteCheat(uint32_t n);
// name NULL keeps the name; a negative address, value or enabled keeps that field; compare
// and type are always stored. 1, or 0 when n is past the end or the name cannot be stored.
int32_t ModifyCheat(uint32_t n, const char* name, int32_t address, int32_t value, int32_t compare,
                    int32_t enabled, int32_t type);
// Fills the out-parameters that are not NULL (the name as the stored pointer); 0 past the end.
int32_t GetCheat(uint32_t n, char** name, uint32_t* address, uint8_t* value, int32_t* compare,
                 int32_t* enabled, int32_t* type);
// The new enabled flag, or -1 when n is past the end.
int32_t ToggleCheat(uint32_t n);
// The cheat file reader's append: no change flag, no rebuild; 0 when memory runs out
// (reported, nothing added).
int32_t AppendCheat(const char* name, uint16_t address, uint8_t value, int32_t compare, int32_t type,
                    int32_t enabled);
// Frees every entry; the list is empty afterwards (the substitutes are not touched).
void FreeCheatList();

// Called for each cheat in list order; returning 0 stops the listing.
using CheatListFn = int (*)(char* name, uint32_t address, uint8_t value, int32_t compare, int32_t enabled,
                            int32_t type, void* user);
void ListCheats(CheatListFn fn, void* user);

// Game Genie codes of 6 or 8 letters (1), anything else refused (0). 6 letters: compare -1.
int32_t DecodeGameGenieCode(const char* text, uint16_t* address, uint8_t* value, int32_t* compare);
// Pro Action Replay codes of exactly 8 hexadecimal digits; 0 for anything else.
int32_t DecodeParCode(const char* text, uint16_t* address, uint8_t* value, int32_t* compare, int32_t* type);

// ---- Cheat file, frame and power-on -----------------------------------------------------------

// Reads cheats from file, or the game's cheat file when null, and appends them.
void LoadCheats(FILE* file);
// Writes the list (to file; or, when file is null, to the game's cheat file when it changed
// and discard is 0), then frees it. The game's file is replaced only by a complete new one.
void FlushCheats(FILE* file, int32_t discard);

// Makes count 1 KB pages from CPU address visible to cheats in buffer (laid out from there).
void RegisterCheatRam(int32_t count, uint32_t address, uint8_t* buffer);
void ClearCheatPageMap();
// Stores every enabled RAM-write cheat's value into its visible page (once per frame).
void ApplyRamCheats();
// Power-on: forgets the table without restoring (the handlers are fresh) and installs.
void InstallSubstituteCheats();
// Puts back the handlers the substitutes replaced, then installs them again from the list.
void RebuildSubstituteCheats();
// The read handler of a substitute cheat.
uint8_t ReadSubstituteCheat(uint32_t address);

// ---- Search ------------------------------------------------------------------------------------

enum : int32_t {
  SEARCH_ORIGINAL_AND_CURRENT = 0,  // O==V1 && C==V2
  SEARCH_ORIGINAL_AND_CHANGE = 1,   // O==V1 && |O-C|==V2
  SEARCH_CHANGE = 2,                // |O-C|==V2
  SEARCH_CHANGED = 3,               // O!=C
  SEARCH_DECREASED = 4,             // C<O
  SEARCH_INCREASED = 5,             // C>O, then the originals become the current values
};

void BeginCheatSearch();
// Frees the search buffer (FlushCheats does, with the list).
void FreeCheatSearchBuffer();
void FilterCheatSearch(int32_t mode, uint8_t v1, uint8_t v2);
void SetCheatSearchOriginals();
void ClearCheatSearchExclusions();
int32_t CountCheatSearchResults();
using CheatResultFn = int (*)(uint32_t address, uint8_t original, uint8_t current, void* user);
void ListCheatSearchResults(CheatResultFn fn, void* user);
using CheatResultRangeFn = int (*)(uint32_t address, uint8_t original, uint8_t current);
// Candidates numbered first to last (0-based, inclusive, in address order).
void GetCheatSearchResults(int32_t first, int32_t last, CheatResultRangeFn fn);
