// Text of the debugger and memory-viewer windows that needs no window: the register and
// address fields, the breakpoint list lines and the memory viewer's 16 x 16 byte table.
#pragma once

#include <cstddef>
#include <cstdint>

// Field texts: words "%04X", bytes "%02X" (out holds at least 5 / 3 characters).
void FormatDebugWord(char* out, uint32_t value);
void FormatDebugByte(char* out, uint32_t value);
// Up to four / two hexadecimal digits from the start of text; -1 when there is none.
int32_t ParseDebugWord(const char* text);
int32_t ParseDebugByte(const char* text);

// "%s%s%s $%04x - $%04x": R, W, P (or spaces) for flags 1, 2, 4, then the range.
void FormatBreakpointLine(char* out, size_t size, int32_t flags, uint32_t start, uint32_t end);

// The memory viewer's table: 16 lines of "%03xx: " and 16 bytes, ending "\r\n".
constexpr size_t kMemViewTextSize = 1024;
extern char MemViewText[kMemViewTextSize];
// Appends one byte of the table to MemViewText (the callback of ReadMemoryRange).
void FormatMemViewByte(uint32_t address, uint8_t value);
// MemViewText from the 256 bytes at row * 16 (addresses wrap at 0xFFFF), read without side
// effects; row is taken modulo 4096.
const char* BuildMemViewText(uint32_t row);
