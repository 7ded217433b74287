// What the text cheat console's files share.
#pragma once

#include <cstdint>

struct ConsoleMenuItem {
  const char* text;  // null ends a table
  void (*action)();
  const ConsoleMenuItem* subMenu;
  int32_t isAction;  // 1 action, 0 sub-menu
};

// Set once the input has ended: every prompt then takes its default and the menus return.
extern int32_t ConsoleInputEnded;

void ConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RunConsoleMenu(const ConsoleMenuItem* table);
