// The message log: the last 64 lines the program reported, with CR LF line ends, shown by
// the message log window.
#pragma once

#include <cstdint>

constexpr int kMessageLogLines = 64;
constexpr uint32_t kMessageLogTextSize = 65536;  // the joined text, NUL included

extern char* MessageLog[kMessageLogLines];
extern int32_t MessageLogCount;  // lines ever added; the newest is in slot (count - 1) mod 64
// Called after each added line (the window refreshes itself); null when no window shows it.
extern void (*MessageLogChangedHook)();

// Adds a copy of text with every LF turned into CR LF and, with addLineEnd, CR LF appended;
// the oldest line goes when 64 are held. An allocation failure drops the line.
void AddLogLine(const char* text, int addLineEnd);
// Joins the held lines, oldest first, into buffer (always NUL-terminated). When they do not
// all fit, the oldest lines are left out. Returns the length of the text.
uint32_t JoinMessageLog(char* buffer, uint32_t size);
// Frees every line and sets the count to 0.
void ClearMessageLog();
