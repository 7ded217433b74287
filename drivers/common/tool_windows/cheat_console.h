// The text cheat console: nested numbered menus over the cheat engine, read line by line and
// printed as text. It speaks through a pair of callbacks (standard input and output unless a
// caller sets others), so it can be wired to any console and driven by scripted input.
#pragma once

#include <cstdint>

struct CheatConsoleIo {
  // Reads one line into buffer (at most size - 1 characters, without its newline; the rest of a
  // longer line is dropped). 1, or 0 at the end of input.
  int (*readLine)(char* buffer, uint32_t size, void* user);
  // Writes text as it is.
  void (*write)(const char* text, void* user);
  void* user;
};

// Null restores standard input and output.
void SetCheatConsoleIo(const CheatConsoleIo* io);
// The top menu; returns on "X" or at the end of input.
void RunCheatConsole();
// Forgets the console's search settings (filter mode, V1, V2) and its pager.
void ResetCheatConsole();

// Input helpers: each takes one line; an empty line keeps the default, and so does an entry
// that is not a number in range (after saying so).
int32_t ReadConsoleLine(char* buffer, uint32_t size);  // 0 at the end of input
uint32_t ReadConsoleAddress(uint32_t defaultAddress);  // optional "$", 1-4 hex digits
uint8_t ReadConsoleByte(uint8_t defaultValue);         // 0-255
int32_t ReadConsoleInt(int32_t defaultValue);          // a 32-bit signed number
int32_t AskYesNo(int32_t defaultYes);

// The pager: up to 16 numbered items a page; the value of item k is what choosing k returns.
constexpr int32_t kConsolePagerSize = 16;
void ResetConsolePager();
// 1 to go on, 0 when the user stopped the listing or chose an item of the full page.
int32_t AddConsolePagerItem(const char* text, int32_t value);
// The chosen item's value, or -1.
int32_t FinishConsolePager();

// The menu actions.
void ConsoleListCheats();
void ConsoleAddCheat(uint32_t defaultAddress, uint8_t defaultValue);
void ConsoleModifyCheat(uint32_t n);
void ConsoleResetSearch();
void ConsoleDoSearch();
void ConsoleSetOriginals();
void ConsoleUnhideExcluded();
void ConsoleShowResults();
void ConsoleAddGameGenieCheat();
void ConsoleAddParCheat();
