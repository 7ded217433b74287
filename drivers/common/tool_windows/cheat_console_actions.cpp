// The text cheat console's menu tables and actions over the cheat engine.
#include <cstdio>
#include <cstring>

#include "core/cheats/cheats.h"
#include "drivers/common/tool_windows/cheat_console.h"
#include "drivers/common/tool_windows/cheat_console_internal.h"

namespace {

// Runs the numbered menus: each choice prompts for values, calls the cheat engine and prints the
// outcome. Listings hand the engine a callback that feeds lines to the shared pager, and the value
// the pager returns decides what follows: a cheat index leads to toggle, modify or delete, an
// address from the search results to a new cheat. A listing must reset the pager before feeding it
// and finish it afterwards. The filter mode and both search values stay in file-level variables,
// so they are the defaults of the next search until ResetCheatConsole clears them.
constexpr uint32_t kNameSize = 257;  // names of up to 256 characters
constexpr uint32_t kCodeSize = 32;

// Search settings kept between uses of the console.
int32_t ConsoleSearchMode;
uint8_t ConsoleV1;
uint8_t ConsoleV2;
// The running cheat index while listing.
int32_t ListedCheat;

// The position of a text is the mode number given to FilterCheatSearch, and ConsoleDoSearch
// compares that number with engine constants to decide which values to ask for. Reordering the
// texts would therefore run a different filter from the one shown.
const char* const kFilterTexts[] = {"O==V1 && C==V2", "O==V1 && |O-C|==V2", "|O-C|==V2",
                                    "O!=C",           "Value decreased",    "Value increased"};
// Must match kFilterTexts and stay at 9 or less, because ConsoleChooseFilter accepts a single
// digit.
constexpr int32_t kFilterCount = 6;

// Callback of ListCheats. It returns the pager's answer, 1 to go on and 0 once the user has
// stopped or chosen. Without a compare value five blanks stand in for ":ddd ", which keeps the
// names in one column.
int PrintCheatLine(char* name, uint32_t address, uint8_t value, int32_t compare, int32_t enabled,
                   int32_t type, void*) {
  char line[2200];
  const char* marker = enabled ? "*" : " ";
  if (compare >= 0)
    std::snprintf(line, sizeof(line), "%s   $%04x:%03d:%03d - %s", marker, unsigned(address & 0xFFFF), value,
                  int(compare), name);
  else
    std::snprintf(line, sizeof(line), "%s   $%04x:%03d     - %s", marker, unsigned(address & 0xFFFF), value,
                  name);
  // Both formats put three blanks between the marker and the "$", and index 2 is the middle one:
  // "*   $0010:005" becomes "* S $0010:005".
  if (type) line[2] = 'S';
  // The item's value is its position in the listing, which ConsoleListCheats later uses as the
  // cheat index. The count has to advance once per line, also on the line where the pager says
  // stop.
  return AddConsolePagerItem(line, ListedCheat++);
}

// Callback of ListCheatSearchResults. The item's value is the address itself, so a choice needs no
// lookup back into the results.
int PrintResultLine(uint32_t address, uint8_t original, uint8_t current, void*) {
  char line[32];
  std::snprintf(line, sizeof(line), "$%04x:%03d:%03d", unsigned(address & 0xFFFF), original, current);
  return AddConsolePagerItem(line, int32_t(address & 0xFFFF));
}

void ConsoleToggleCheat(uint32_t n) {
  const int32_t enabled = ToggleCheat(n);
  // A negative result prints nothing. Otherwise it is the new state, and the number shown is
  // 1-based: index 0 is "Cheat 1".
  if (enabled >= 0) ConsolePrint("Cheat %u %sabled.\n", n + 1, enabled ? "en" : "dis");
}

// "Add Game Genie Cheat" (genie 1) and "Add PAR Cheat" (genie 0).
void ConsoleAddCodeCheat(int32_t genie) {
  char name[kNameSize];
  char code[kCodeSize];
  ConsolePrint("Name: ");
  ReadConsoleLine(name, sizeof(name));
  ConsolePrint("Code: ");
  ReadConsoleLine(code, sizeof(code));
  ConsolePrint("Add cheat \"%s\" for code \"%s\"? ", name, code);
  // The default is no, so an empty answer or the end of input adds nothing. The code is decoded
  // after this question.
  if (!AskYesNo(0)) return;
  uint16_t address = 0;
  uint8_t value = 0;
  int32_t compare = -1;
  // The Game Genie decoder has no type output, so its cheats keep type 1, read substitute. The PAR
  // decoder can set the type.
  int32_t type = 1;
  const int32_t valid = genie ? DecodeGameGenieCode(code, &address, &value, &compare)
                              : DecodeParCode(code, &address, &value, &compare, &type);
  if (!valid) {
    ConsolePrint("Invalid Game Genie code.\n");
    return;
  }
  ConsolePrint(AddCheat(name, address, value, compare, type) ? "Cheat added.\n" : "Error adding cheat.\n");
}

// A menu action takes no arguments, so ConsoleAddCheat is wrapped in a lambda that supplies
// address 0 and value 0. The lambda must not capture, or it would not convert to a plain function
// pointer.
const ConsoleMenuItem kNewCheatsMenu[] = {
    {"Add Cheat", [] { ConsoleAddCheat(0, 0); }, nullptr, 1},
    {"Reset Search", ConsoleResetSearch, nullptr, 1},
    {"Do Search", ConsoleDoSearch, nullptr, 1},
    {"Set Original to Current", ConsoleSetOriginals, nullptr, 1},
    {"Unhide Excluded", ConsoleUnhideExcluded, nullptr, 1},
    {"Show Results", ConsoleShowResults, nullptr, 1},
    {"Add Game Genie Cheat", ConsoleAddGameGenieCheat, nullptr, 1},
    {"Add PAR Cheat", ConsoleAddParCheat, nullptr, 1},
    {nullptr, nullptr, nullptr, 0},
};

const ConsoleMenuItem kTopMenu[] = {
    {"List Cheats", ConsoleListCheats, nullptr, 1},
    {"New Cheats...", nullptr, kNewCheatsMenu, 0},
    {nullptr, nullptr, nullptr, 0},
};

// Filter choice: the default shown 1-based; an empty line keeps it.
int32_t ConsoleChooseFilter(const char* const* texts, int32_t count, int32_t defaultChoice) {
  char line[32];
  bool show = true;
  for (;;) {
    if (show) {
      for (int32_t i = 0; i < count; i++) ConsolePrint("%d) %s\n", i + 1, texts[i]);
      ConsolePrint("D) Display List\n");
      show = false;
    }
    ConsolePrint("\nSelection [%d]> ", defaultChoice + 1);
    // The end of input must leave the loop here too, or the prompt would repeat forever.
    if (!ReadConsoleLine(line, sizeof(line)) || !line[0]) return defaultChoice;
    // The second character must be the terminator, so "12" is refused instead of being taken as 1.
    // "3" returns 2, the 0-based mode.
    if (line[0] >= '1' && line[0] < '1' + count && !line[1]) return line[0] - '1';
    if ((line[0] == 'd' || line[0] == 'D') && !line[1]) {
      show = true;
      continue;
    }
    ConsolePrint("Invalid selection.\n");
  }
}

}  // namespace

void RunCheatConsole() { RunConsoleMenu(kTopMenu); }

void ResetCheatConsole() {
  ConsoleSearchMode = 0;
  ConsoleV1 = 0;
  ConsoleV2 = 0;
  ResetConsolePager();
}

void ConsoleListCheats() {
  ResetConsolePager();
  ListedCheat = 0;
  ListCheats(PrintCheatLine, nullptr);
  const int32_t chosen = FinishConsolePager();
  // Negative means that nothing was chosen; 0 is the first cheat.
  if (chosen < 0) return;
  char line[32];
  ConsolePrint(" <(T)oggle status, (M)odify, or (D)elete this cheat.> ");
  if (!ReadConsoleLine(line, sizeof(line))) return;
  // Just the first letter counts, in either case. An empty line or another letter leaves the cheat
  // as it is.
  switch (line[0]) {
    case 'd':
    case 'D':
      ConsolePrint(DeleteCheat(uint32_t(chosen)) ? "Cheat has been deleted.\n" : "Error deleting cheat!\n");
      break;
    case 'm':
    case 'M':
      ConsoleModifyCheat(uint32_t(chosen));
      break;
    case 't':
    case 'T':
      ConsoleToggleCheat(uint32_t(chosen));
      break;
  }
}

// Loads the stored cheat, offers each field as the default of its prompt and hands all fields back
// in one call at the end. There is no cancel: empty answers keep the values, but ModifyCheat is
// still called.
void ConsoleModifyCheat(uint32_t n) {
  char* storedName = nullptr;
  uint32_t address = 0;
  uint8_t value = 0;
  int32_t compare = -1;
  int32_t enabled = 0;
  int32_t type = 0;
  if (!GetCheat(n, &storedName, &address, &value, &compare, &enabled, &type)) return;
  char name[kNameSize];
  ConsolePrint("Name [%s]: ", storedName);
  ReadConsoleLine(name, sizeof(name));
  ConsolePrint("Address [$%04x]: ", unsigned(address & 0xFFFF));
  address = ReadConsoleAddress(address);
  ConsolePrint("Value [%03d]: ", value);
  value = ReadConsoleByte(value);
  ConsolePrint("Compare [%3d]: ", int(compare));
  const int32_t typed = ReadConsoleInt(compare);
  // The engine keeps a compare value as one byte (the cheat file has two digits for it), so a
  // larger number would silently become another byte.
  if (typed < -1 || typed > 255)
    ConsolePrint("Invalid compare value (0-255, or -1 for none); keeping %d.\n", int(compare));
  else
    compare = typed;
  ConsolePrint("Type(0=Old Style, 1=Read Substitute) [%1d]: ", int(type));
  // Any nonzero number counts as type 1.
  type = ReadConsoleInt(type) ? 1 : 0;
  ConsolePrint("Enable [%s]: ", enabled ? "Y" : "N");
  char answer[32];
  // Only a single letter is accepted, so "yes" keeps the current state.
  if (ReadConsoleLine(answer, sizeof(answer)) && answer[0] && !answer[1]) {
    if (answer[0] == 'y' || answer[0] == 'Y') enabled = 1;
    if (answer[0] == 'n' || answer[0] == 'N') enabled = 0;
  }
  // The name is copied out of the line before the engine replaces the stored one.
  ModifyCheat(n, name[0] ? name : nullptr, int32_t(address & 0xFFFF), value, compare, enabled, type);
}

void ConsoleAddCheat(uint32_t defaultAddress, uint8_t defaultValue) {
  char name[kNameSize];
  ConsolePrint("Name: ");
  ReadConsoleLine(name, sizeof(name));
  ConsolePrint("Address [$%04x]: ", unsigned(defaultAddress & 0xFFFF));
  // Masked once here, so the address in the question is the one that gets stored.
  const uint32_t address = ReadConsoleAddress(defaultAddress) & 0xFFFF;
  ConsolePrint("Value [%03d]: ", defaultValue);
  const uint8_t value = ReadConsoleByte(defaultValue);
  ConsolePrint("Add cheat \"%s\" for address $%04x with value %03d? ", name, unsigned(address), value);
  if (!AskYesNo(0)) return;
  ConsolePrint(AddCheat(name, int32_t(address), value, -1, 0) ? "Cheat added.\n" : "Error adding cheat.\n");
}

void ConsoleResetSearch() {
  BeginCheatSearch();
  ConsolePrint("Done.\n");
}

void ConsoleDoSearch() {
  ConsolePrint("\nSearch Filter:\n");
  ConsoleSearchMode = ConsoleChooseFilter(kFilterTexts, kFilterCount, ConsoleSearchMode);
  // Relies on the order of the engine's constants: modes up to this one use V1, and modes up to
  // SEARCH_CHANGE use V2. The other modes ask for neither, and the remembered values are passed
  // along anyway.
  if (ConsoleSearchMode <= SEARCH_ORIGINAL_AND_CHANGE) {
    ConsolePrint("V1 [%03d]: ", ConsoleV1);
    ConsoleV1 = ReadConsoleByte(ConsoleV1);
  }
  if (ConsoleSearchMode <= SEARCH_CHANGE) {
    ConsolePrint("V2 [%03d]: ", ConsoleV2);
    ConsoleV2 = ReadConsoleByte(ConsoleV2);
  }
  FilterCheatSearch(ConsoleSearchMode, ConsoleV1, ConsoleV2);
  ConsolePrint("Search completed.\n");
}

void ConsoleSetOriginals() { SetCheatSearchOriginals(); }

void ConsoleUnhideExcluded() { ClearCheatSearchExclusions(); }

void ConsoleShowResults() {
  const int32_t count = CountCheatSearchResults();
  ConsolePrint(" %d results:\n", count);
  if (!count) return;
  ResetConsolePager();
  ListCheatSearchResults(PrintResultLine, nullptr);
  const int32_t chosen = FinishConsolePager();
  // Address 0 is a valid choice, hence the test against negative values. Only the address is
  // carried over; the value prompt starts at 0.
  if (chosen >= 0) ConsoleAddCheat(uint32_t(chosen), 0);
}

void ConsoleAddGameGenieCheat() { ConsoleAddCodeCheat(1); }

void ConsoleAddParCheat() { ConsoleAddCodeCheat(0); }
