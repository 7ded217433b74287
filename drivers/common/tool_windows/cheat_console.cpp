// The text cheat console's input, output, pager and menus (the actions are in
// cheat_console_actions.cpp).
#include "drivers/common/tool_windows/cheat_console.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drivers/common/tool_windows/cheat_console_internal.h"

namespace {

// Carries all console text through ConsoleIo, a replaceable set of callbacks that starts on stdin
// and stdout. Input passes through ReadConsoleLine, which latches ConsoleInputEnded when a read
// fails; value prompts then return their defaults and menus return to their callers. The pager
// holds one page in shared state, so lists can't be interleaved: call ResetConsolePager, then
// AddConsolePagerItem while it returns 1, then FinishConsolePager for the chosen value or -1.
int ReadStdinLine(char* buffer, uint32_t size, void*) {
  uint32_t length = 0;
  int c = std::fgetc(stdin);
  if (c == EOF) return 0;
  while (c != EOF && c != '\n') {
    // Keep what fits; the rest of an over-long line is dropped rather than read as the next
    // answer.
    if (length + 1 < size) buffer[length++] = char(c);
    c = std::fgetc(stdin);
  }
  if (size) buffer[length] = 0;
  return 1;
}

void WriteStdout(const char* text, void*) {
  std::fputs(text, stdout);
  // Prompts end without a newline, so without the flush they could stay in the buffer while the
  // program waits for input.
  std::fflush(stdout);
}

const CheatConsoleIo kStandardIo = {ReadStdinLine, WriteStdout, nullptr};
CheatConsoleIo ConsoleIo = kStandardIo;

// The pager's page on screen.
int32_t PagerValues[kConsolePagerSize];
int32_t PagerCount;
int32_t PagerSelected = -1;
// Tells FinishConsolePager whether to ask; a choice made mid-list clears it so the user isn't
// asked twice.
int32_t PagerHasItems;

bool IsBlank(const char* text) {
  for (; *text; text++)
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  return true;
}

// A whole-line signed decimal number within [low, high]; false for anything else.
bool ParseWholeNumber(const char* text, long long low, long long high, long long* out) {
  while (std::isspace(static_cast<unsigned char>(*text))) text++;
  if (!*text) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno but doesn't reset it on success, so an older ERANGE
  // would reject a good number.
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || errno == ERANGE) return false;
  while (std::isspace(static_cast<unsigned char>(*end))) end++;
  if (*end || value < low || value > high) return false;
  *out = value;
  return true;
}

// A pager prompt; mid-list (final 0) or at the end (final 1). Returns the number typed (1 or
// more), 0 for Enter or a line without a number, -1 for "S" mid-list or the end of input.
int32_t ConsolePagerPrompt(int32_t final) {
  char line[64];
  for (;;) {
    ConsolePrint(final ? " <'Enter' to make no selection or enter a number.> "
                       : " <'Enter' to continue, (S)top, or enter a number.> ");
    if (!ReadConsoleLine(line, sizeof(line))) return -1;
    if (!final && (line[0] == 's' || line[0] == 'S')) return -1;
    long long number = 0;
    if (!ParseWholeNumber(line, -2147483647LL - 1, 2147483647LL, &number)) return 0;
    // Zero and negative numbers fall through and prompt again, since 0 and -1 already have
    // meanings as results.
    if (number > 0) return int32_t(number);
  }
}

}  // namespace

int32_t ConsoleInputEnded;

void ConsolePrint(const char* format, ...) {
  char text[4096];
  va_list arguments;
  va_start(arguments, format);
  // Longer output is cut to 4,095 characters and still terminated.
  std::vsnprintf(text, sizeof(text), format, arguments);
  va_end(arguments);
  ConsoleIo.write(text, ConsoleIo.user);
}

void SetCheatConsoleIo(const CheatConsoleIo* io) {
  ConsoleIo = io ? *io : kStandardIo;
  // A new source starts fresh, even if the previous one had run out.
  ConsoleInputEnded = 0;
}

int32_t ReadConsoleLine(char* buffer, uint32_t size) {
  if (!size) return 0;
  buffer[0] = 0;
  // Once input has ended the callback isn't called again until SetCheatConsoleIo clears the flag.
  if (ConsoleInputEnded || !ConsoleIo.readLine(buffer, size, ConsoleIo.user)) {
    ConsoleInputEnded = 1;
    buffer[0] = 0;
    return 0;
  }
  // Ends the text inside the buffer whatever the callback wrote, before strlen relies on it.
  buffer[size - 1] = 0;
  // A line typed on Windows may end in CR.
  const size_t length = std::strlen(buffer);
  if (length && buffer[length - 1] == '\r') buffer[length - 1] = 0;
  return 1;
}

uint32_t ReadConsoleAddress(uint32_t defaultAddress) {
  char line[32];
  if (!ReadConsoleLine(line, sizeof(line)) || IsBlank(line)) return defaultAddress;
  const char* digits = line;
  while (std::isspace(static_cast<unsigned char>(*digits))) digits++;
  if (*digits == '$') digits++;
  uint32_t address = 0;
  int count = 0;
  // Reads up to five digits so that a fifth is noticed: "$C000" gives 0xC000, while "12345" is
  // refused instead of being cut to 0x1234.
  for (; count < 5 && std::isxdigit(static_cast<unsigned char>(*digits)); digits++, count++) {
    const char c = char(std::tolower(static_cast<unsigned char>(*digits)));
    address = (address * 16 + uint32_t(c <= '9' ? c - '0' : c - 'a' + 10)) & 0xFFFFF;
  }
  while (std::isspace(static_cast<unsigned char>(*digits))) digits++;
  if (count < 1 || count > 4 || *digits) {
    ConsolePrint("Invalid address; keeping $%04x.\n", defaultAddress & 0xFFFF);
    return defaultAddress;
  }
  return address;
}

uint8_t ReadConsoleByte(uint8_t defaultValue) {
  char line[32];
  if (!ReadConsoleLine(line, sizeof(line)) || IsBlank(line)) return defaultValue;
  long long value = 0;
  if (!ParseWholeNumber(line, 0, 255, &value)) {
    ConsolePrint("Invalid value (0-255); keeping %03d.\n", defaultValue);
    return defaultValue;
  }
  return uint8_t(value);
}

int32_t ReadConsoleInt(int32_t defaultValue) {
  char line[32];
  if (!ReadConsoleLine(line, sizeof(line)) || IsBlank(line)) return defaultValue;
  long long value = 0;
  if (!ParseWholeNumber(line, -2147483647LL - 1, 2147483647LL, &value)) {
    ConsolePrint("Invalid number; keeping %d.\n", defaultValue);
    return defaultValue;
  }
  return int32_t(value);
}

int32_t AskYesNo(int32_t defaultYes) {
  char line[32];
  ConsolePrint("(Y/N)[%s]: ", defaultYes ? "Y" : "N");
  // The end of input counts as the default answer, as does a line starting with anything but Y or
  // N.
  if (!ReadConsoleLine(line, sizeof(line))) return defaultYes;
  if (line[0] == 'y' || line[0] == 'Y') return 1;
  if (line[0] == 'n' || line[0] == 'N') return 0;
  return defaultYes;
}

void ResetConsolePager() {
  PagerCount = 0;
  PagerSelected = -1;
  PagerHasItems = 0;
}

int32_t AddConsolePagerItem(const char* text, int32_t value) {
  // Asks only when another item needs the space, so a list that exactly fills the page goes
  // straight to the final prompt.
  if (PagerCount == kConsolePagerSize) {
    const int32_t answer = ConsolePagerPrompt(0);
    // Stopping leaves PagerHasItems set, so FinishConsolePager still offers a choice from the page
    // on screen.
    if (answer < 0) return 0;
    if (answer >= 1 && answer <= kConsolePagerSize) {
      PagerSelected = PagerValues[answer - 1];
      PagerHasItems = 0;
      return 0;
    }
    // Enter or a number beyond the page moves on; numbering restarts at 1 and the old page's
    // values are overwritten.
    PagerCount = 0;
  }
  PagerValues[PagerCount++] = value;
  PagerHasItems = 1;
  ConsolePrint("%2d) %s\n", PagerCount, text);
  return 1;
}

int32_t FinishConsolePager() {
  if (PagerHasItems) {
    for (;;) {
      const int32_t answer = ConsolePagerPrompt(1);
      // Leaves PagerSelected as it was, which is -1 after a reset.
      if (answer <= 0) break;
      if (answer <= PagerCount) {
        PagerSelected = PagerValues[answer - 1];
        break;
      }
      // A number past the page names nothing on it: ask again.
      if (ConsoleInputEnded) break;
    }
    PagerHasItems = 0;
  }
  return PagerSelected;
}

// Shows a table ended by a row with null text, and calls itself for submenus, so X goes back one
// level.
void RunConsoleMenu(const ConsoleMenuItem* table) {
  int32_t rows = 0;
  while (table[rows].text) rows++;
  bool show = true;
  char line[64];
  for (;;) {
    if (show) {
      ConsolePrint("\n");
      for (int32_t i = 0; i < rows; i++) ConsolePrint("%d) %s\n", i + 1, table[i].text);
      ConsolePrint("D) Display Menu\nX) Return to Previous\n");
      show = false;
    }
    // An empty line repeats only the prompt, not the whole menu.
    do {
      ConsolePrint("Command> ");
      if (!ReadConsoleLine(line, sizeof(line))) return;
    } while (!line[0]);
    if ((line[0] == 'd' || line[0] == 'D') && !line[1]) {
      show = true;
      continue;
    }
    if ((line[0] == 'x' || line[0] == 'X') && !line[1]) return;
    long long choice = 0;
    if (!ParseWholeNumber(line, 1, rows, &choice)) {
      ConsolePrint("Invalid command.\n");
      continue;
    }
    const ConsoleMenuItem& row = table[choice - 1];
    if (row.isAction)
      row.action();
    else
      RunConsoleMenu(row.subMenu);
    // Input may have ended inside the action or submenu; returning here lets each nested menu
    // unwind in turn.
    if (ConsoleInputEnded) return;
    show = true;
  }
}
