// The 64-line message log ring.
#include "drivers/common/pacing/message_log.h"

#include <cstdlib>
#include <cstring>

char* MessageLog[kMessageLogLines];
int32_t MessageLogCount;
void (*MessageLogChangedHook)();

void AddLogLine(const char* text, int addLineEnd) {
  size_t length = 0;
  // This count must match the copy loop below: "a\nb" with addLineEnd gives 4 + 2 characters, plus
  // one for the NUL.
  for (const char* p = text; *p; p++) length += (*p == '\n') ? 2 : 1;
  if (addLineEnd) length += 2;
  char* line = static_cast<char*>(std::malloc(length + 1));
  if (!line) return;
  char* out = line;
  for (const char* p = text; *p; p++) {
    if (*p == '\n') *out++ = '\r';
    *out++ = *p;
  }
  if (addLineEnd) {
    *out++ = '\r';
    *out++ = '\n';
  }
  *out = 0;
  // Once 64 lines are held this is the oldest one's slot; before that it is null and free does
  // nothing. The copy is already complete, so text may itself be a held line.
  int slot = MessageLogCount % kMessageLogLines;
  std::free(MessageLog[slot]);
  MessageLog[slot] = line;
  MessageLogCount++;
  if (MessageLogChangedHook) MessageLogChangedHook();
}

uint32_t JoinMessageLog(char* buffer, uint32_t size) {
  if (size == 0) return 0;
  int held = MessageLogCount < kMessageLogLines ? MessageLogCount : kMessageLogLines;
  int first = MessageLogCount - held;  // line number of the oldest line held
  // Leave out the oldest lines until the rest fits: the newest are the ones worth reading.
  uint32_t total = 0;
  int start = MessageLogCount;
  while (start > first) {
    const char* line = MessageLog[(start - 1) % kMessageLogLines];
    uint32_t length = line ? uint32_t(std::strlen(line)) : 0;
    // One byte is kept for the NUL. With size 10 and three 4-character lines, the newest two fit
    // and the third would make 12, over 9.
    if (total + length > size - 1) break;
    total += length;
    start--;
  }
  char* out = buffer;
  for (int n = start; n < MessageLogCount; n++) {
    const char* line = MessageLog[n % kMessageLogLines];
    if (!line) continue;
    size_t length = std::strlen(line);
    std::memcpy(out, line, length);
    out += length;
  }
  *out = 0;
  return total;
}

void ClearMessageLog() {
  for (char*& line : MessageLog) {
    // The slot must become null, because AddLogLine frees whatever it finds there.
    std::free(line);
    line = nullptr;
  }
  MessageLogCount = 0;
}
