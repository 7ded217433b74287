// Text of the debugger and memory-viewer windows.
#include "drivers/common/tool_windows/debugger_view.h"

#include <cstdio>
#include <cstring>

#include "core/debugger/debugger.h"
#include "core/machine/helpers.h"

// Turns registers, breakpoints and memory into fixed-layout text and reads hexadecimal fields
// back. BuildMemViewText empties the shared buffer and its length, then ReadMemoryRange passes the
// bytes to FormatMemViewByte, which appends them. The returned table is that shared buffer, so the
// next build overwrites it.
char MemViewText[kMemViewTextSize];

namespace {

size_t MemViewLength;

// Like "%Nx": leading blanks skipped, at most digits hexadecimal digits.
int32_t ParseHex(const char* text, int32_t digits) {
  if (!text) return -1;
  while (*text == ' ' || *text == '\t') text++;
  // Stays -1 until a digit is found, which tells "no number" from zero: "1G" gives 1, "00" gives 0
  // and "G" gives -1.
  int32_t value = -1;
  for (int32_t i = 0; i < digits; i++) {
    const int32_t digit = HexDigit(text[i]);
    if (digit < 0) break;
    value = (value < 0 ? 0 : value << 4) | digit;
  }
  return value;
}

}  // namespace

void FormatDebugWord(char* out, uint32_t value) { std::snprintf(out, 5, "%04X", value & 0xFFFF); }
void FormatDebugByte(char* out, uint32_t value) { std::snprintf(out, 3, "%02X", value & 0xFF); }
int32_t ParseDebugWord(const char* text) { return ParseHex(text, 4); }
int32_t ParseDebugByte(const char* text) { return ParseHex(text, 2); }

void FormatBreakpointLine(char* out, size_t size, int32_t flags, uint32_t start, uint32_t end) {
  std::snprintf(out, size, "%s%s%s $%04x - $%04x", (flags & BreakOnRead) ? "R" : " ",
                (flags & BreakOnWrite) ? "W" : " ", (flags & BreakPcSame) ? "P" : " ", start & 0xFFFF,
                end & 0xFFFF);
}

// The low address digit picks the piece: 0 opens a line with its label, F ends it. A line takes 9
// + 14 * 3 + 4 = 55 characters, so 16 lines need 880 and the terminator.
void FormatMemViewByte(uint32_t address, uint8_t value) {
  char piece[16];
  if ((address & 0xF) == 0)
    std::snprintf(piece, sizeof(piece), "%03xx: %02X ", (address >> 4) & 0xFFF, value);
  else if ((address & 0xF) == 0xF)
    std::snprintf(piece, sizeof(piece), "%02X\r\n", value);
  else
    std::snprintf(piece, sizeof(piece), "%02X ", value);
  const size_t length = std::strlen(piece);
  if (MemViewLength + length >= kMemViewTextSize) return;  // a full table fits; never past it
  std::memcpy(MemViewText + MemViewLength, piece, length + 1);
  MemViewLength += length;
}

const char* BuildMemViewText(uint32_t row) {
  MemViewLength = 0;
  MemViewText[0] = '\0';
  ReadMemoryRange((row & 0xFFF) * 16, 256, FormatMemViewByte);
  return MemViewText;
}
