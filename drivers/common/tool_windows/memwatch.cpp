// The memory watch's rows, address syntax, value formats and watch list file.
#include "drivers/common/tool_windows/memwatch.h"

#include <cstdio>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/states/save_state_files.h"

// Holds each watch row as plain text and derives everything else from it on demand. For display,
// the address text is parsed, memory is read through the caller's function and the prefix picks
// the format. For the file, each row becomes two blank-separated tokens, so blanks and empty texts
// are escaped on the way out and restored on the way in; without that, one empty field would shift
// all later ones.
char WatchAddressTexts[kWatchRows][kWatchAddressSize];
char WatchNameTexts[kWatchRows][kWatchNameSize];

namespace {

uint16_t ReadWord(uint16_t address, uint8_t (*read)(uint16_t)) {
  // The low byte is read first, then the high byte: 0x34 followed by 0x12 gives 0x1234. The order
  // matters when read has side effects.
  uint8_t low = read(address);
  uint8_t high = read(static_cast<uint16_t>(address + 1));
  return static_cast<uint16_t>(low | (high << 8));
}

// One blank-separated token into out (at most size - 1 characters kept, the rest of a long
// token skipped); 0 at the end of the file.
int32_t ReadToken(FILE* file, char* out, size_t size) {
  int c = std::fgetc(file);
  while (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') c = std::fgetc(file);
  if (c == EOF) return 0;
  size_t used = 0;
  while (c != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') {
    // One place is kept for the terminator. Characters that no longer fit are still consumed, so
    // the next call starts at the next field and not inside this one.
    if (used + 1 < size && c != '\0') out[used++] = static_cast<char>(c);
    c = std::fgetc(file);
  }
  out[used] = '\0';
  return 1;
}

// Copies at most size - 1 characters and terminates.
void CopyText(char* out, size_t size, const char* text) {
  size_t length = strnlen(text, size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

void TakeToken(char* field, size_t size, const char* token) {
  // A leading '|' marks an empty field, whatever follows it.
  if (token[0] == '|') {
    field[0] = '\0';
    return;
  }
  CopyText(field, size, token);
  UnescapeWatchRow(field);
}

}  // namespace

uint16_t ParseWatchAddress(const char* text) {
  uint32_t value = 0;
  // Fewer than four digits are right-aligned: "1F" gives 0x001F. An empty text gives 0, and
  // "12345" stops at 0x1234.
  for (int32_t i = 0; i < 4 && text[i]; i++) {
    int32_t digit = HexDigit(text[i]);
    if (digit < 0) return 0xFFFF;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  return static_cast<uint16_t>(value);
}

void FormatWatchByte(char* out, uint8_t value) { std::snprintf(out, kWatchValueSize, "%03u", unsigned(value)); }
void FormatWatchWord(char* out, uint16_t value) { std::snprintf(out, kWatchValueSize, "%05u", unsigned(value)); }
void FormatWatchHexWord(char* out, uint16_t value) { std::snprintf(out, kWatchValueSize, "%04X", unsigned(value)); }
void FormatWatchHexByte(char* out, uint8_t value) { std::snprintf(out, kWatchValueSize, "%02X", unsigned(value)); }

void FormatWatchValue(char* out, const char* addressText, uint8_t (*read)(uint16_t address)) {
  // Written first so that the early returns below leave it as the result.
  std::snprintf(out, kWatchValueSize, "---");
  char prefix = addressText[0];
  if (!prefix) return;
  const char* digits = (prefix == '!' || prefix == 'X' || prefix == 'x') ? addressText + 1 : addressText;
  uint16_t address = ParseWatchAddress(digits);
  if (address == 0xFFFF) return;
  // With 0x34 at the address and 0x12 after it, '!' shows 04660, 'X' shows 1234, 'x' shows 34 and
  // no prefix shows 052.
  if (prefix == '!')
    FormatWatchWord(out, ReadWord(address, read));
  else if (prefix == 'X')
    FormatWatchHexWord(out, ReadWord(address, read));
  else if (prefix == 'x')
    FormatWatchHexByte(out, read(address));
  else
    FormatWatchByte(out, read(address));
}

void EscapeWatchRow(char* text, size_t size) {
  if (size < 2) return;
  if (!text[0]) {
    text[0] = '|';
    text[1] = '\0';
    return;
  }
  for (char* p = text; *p; p++)
    if (*p == ' ') *p = '|';
}

void UnescapeWatchRow(char* text) {
  for (char* p = text; *p; p++)
    if (*p == '|') *p = ' ';
}

int32_t WriteMemWatchList(const char* path) {
  char* temporary = nullptr;
  FormatAlloc(&temporary, "%s.tmp", path);
  if (!temporary) return 0;
  int32_t saved = 0;
  if (FILE* out = ZELVD_OpenFile(temporary, "w")) {
    saved = 1;
    for (int32_t row = 0; row < kWatchRows; row++) {
      char address[kWatchAddressSize];
      char name[kWatchNameSize];
      // Escaping works in place, so it is done on copies and the live rows keep their blanks.
      CopyText(address, sizeof(address), WatchAddressTexts[row]);
      CopyText(name, sizeof(name), WatchNameTexts[row]);
      EscapeWatchRow(address, sizeof(address));
      EscapeWatchRow(name, sizeof(name));
      if (std::fprintf(out, "%s %s\n", address, name) < 0) saved = 0;
    }
    // Buffered text may reach the disk only at the close, so a failed close counts as a failed
    // write and the old file is kept.
    if (std::fclose(out) != 0) saved = 0;
    if (saved) saved = ReplaceFileWithTemporary(temporary, path) != 0;
    if (!saved) RemoveCoreFile(temporary);
  }
  FreeMemory(temporary);
  return saved;
}

int32_t ReadMemWatchList(const char* path) {
  FILE* in = ZELVD_OpenFile(path, "r");
  if (!in) return 0;
  for (int32_t row = 0; row < kWatchRows; row++) {
    char token[kWatchNameSize];
    WatchAddressTexts[row][0] = '\0';
    WatchNameTexts[row][0] = '\0';
    // The limit is the address field's size, not the larger token buffer's, so the token is cut to
    // what the field can hold.
    if (ReadToken(in, token, kWatchAddressSize)) TakeToken(WatchAddressTexts[row], kWatchAddressSize, token);
    if (ReadToken(in, token, sizeof(token))) TakeToken(WatchNameTexts[row], kWatchNameSize, token);
  }
  std::fclose(in);
  return 1;
}
