// The memory watch's portable half: the rows' texts, the address syntax ("!", "X", "x" or no
// prefix before up to four hex digits), the value formats and the ".txt" watch list file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kWatchRows = 24;
constexpr int32_t kWatchAddressSize = 16;  // 15 characters and the terminator
constexpr int32_t kWatchNameSize = 24;     // 23 characters and the terminator
constexpr size_t kWatchValueSize = 8;

extern char WatchAddressTexts[kWatchRows][kWatchAddressSize];
extern char WatchNameTexts[kWatchRows][kWatchNameSize];

// Up to four hex digits from text (the rest is ignored); 0xFFFF when one of them is not a
// hex digit. 0xFFFF is never watched (it shows "---").
uint16_t ParseWatchAddress(const char* text);

// The value formats, into out (kWatchValueSize bytes).
void FormatWatchByte(char* out, uint8_t value);       // "052"
void FormatWatchWord(char* out, uint16_t value);      // "04660"
void FormatWatchHexWord(char* out, uint16_t value);   // "1234"
void FormatWatchHexByte(char* out, uint8_t value);    // "34"

// The value text of one address text ("---" when empty or unwatchable), reading each byte
// through read (the processor's read handlers in the program, so side effects happen).
void FormatWatchValue(char* out, const char* addressText, uint8_t (*read)(uint16_t address));

// "|" for an empty text, every blank as "|"; and back. text holds size bytes.
void EscapeWatchRow(char* text, size_t size);
void UnescapeWatchRow(char* text);

// Writes the 24 rows to path through a temporary file that replaces it once complete;
// 1 on success, 0 (the old file untouched) on failure.
int32_t WriteMemWatchList(const char* path);
// Reads 24 rows of address and name tokens from path into the arrays (tokens cut to the
// fields; rows past the end of a short file are empty); 0 when it cannot be opened.
int32_t ReadMemWatchList(const char* path);
