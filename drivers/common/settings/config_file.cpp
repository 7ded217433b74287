// Reader and writer of the configuration file's {key, length, value} records.
#include "drivers/common/settings/config_file.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/machine/helpers.h"
#include "core/states/save_state_files.h"

ConfigProtectFn ConfigProtectHook = nullptr;
ConfigProtectFn ConfigUnprotectHook = nullptr;

// A protected secret larger than this is not a password the program wrote.
static constexpr uint32_t kMaxProtectedLength = 65536;

int32_t ReadConfigKeyName(FILE* file, char* buffer, uint32_t max) {
  for (uint32_t i = 0; i < max; i++) {
    int c = std::fgetc(file);
    if (c == EOF) return 0;
    buffer[i] = static_cast<char>(c);
    if (c == 0) return 1;
  }
  return 0;
}

int32_t WriteConfigRecord(FILE* file, const char* name, const void* data, uint32_t length) {
  size_t nameLength = std::strlen(name) + 1;
  if (std::fwrite(name, 1, nameLength, file) != nameLength) return 0;
  if (!WriteLe32ToFile(length, file)) return 0;
  if (length && std::fwrite(data, 1, length, file) != length) return 0;
  return 1;
}

static uint32_t FileLength(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return 0;
  long end = std::ftell(file);
  return end > 0 ? static_cast<uint32_t>(end) : 0;
}

// Reads exactly length bytes at the current position into a new heap block with one spare
// NUL byte behind them; null on a short read or allocation failure.
static uint8_t* ReadBlock(FILE* file, uint32_t length) {
  uint8_t* block = static_cast<uint8_t*>(std::malloc(size_t(length) + 1));
  if (!block) return nullptr;
  if (length && std::fread(block, 1, length, file) != length) {
    std::free(block);
    return nullptr;
  }
  block[length] = 0;
  return block;
}

static void ReplaceString(void* pointer, char* value) {
  char** target = static_cast<char**>(pointer);
  std::free(*target);
  *target = value;
}

// Stores one record's value into a row. value holds the first `take` bytes of the record's
// `length`, all that the row can use; `remaining` bytes of the file followed the length field.
static void ApplyValue(const ConfigKey* row, const uint8_t* value, uint32_t take, uint32_t length,
                       uint32_t remaining) {
  if (row->size == 0) {
    // A string: a hand-edited length beyond the end of the file is cut to what is there,
    // and one without a NUL ends at its length.
    uint32_t kept = take < kConfigMaxStringLength ? take : kConfigMaxStringLength;
    char* text = static_cast<char*>(std::malloc(size_t(kept) + 1));
    if (!text) return;
    std::memcpy(text, value, kept);
    text[kept] = 0;
    ReplaceString(row->pointer, text);
  } else if (row->size == kConfigProtectedString) {
    if (!ConfigUnprotectHook || length > remaining || length > kMaxProtectedLength) return;
    uint8_t* plain = nullptr;
    uint32_t plainLength = 0;
    if (ConfigUnprotectHook(value, length, &plain, &plainLength)) {
      char* text = static_cast<char*>(std::malloc(size_t(plainLength) + 1));
      if (text) {
        std::memcpy(text, plain, plainLength);
        text[plainLength] = 0;
        ReplaceString(row->pointer, text);
      }
      std::memset(plain, 0, plainLength);
      FreeMemory(plain);
    }
  } else if (length == row->size && length <= remaining) {
    // Only a whole record is stored, so a cut one leaves the variable as it was.
    std::memcpy(row->pointer, value, length);
  }
}

// Reads and drops n bytes; false on a short read.
static bool SkipBytes(FILE* file, uint32_t n) {
  char scratch[4096];
  while (n) {
    size_t chunk = n < sizeof scratch ? n : sizeof scratch;
    if (std::fread(scratch, 1, chunk, file) != chunk) return false;
    n -= uint32_t(chunk);
  }
  return true;
}

namespace {

// The rows of a table (nested tables included) by key; a key may name more than one row.
using RowIndex = std::unordered_map<std::string_view, std::vector<const ConfigKey*>>;

void IndexRows(const ConfigKey* table, RowIndex* index) {
  for (const ConfigKey* row = table; row->pointer; row++) {
    if (!row->name)
      IndexRows(static_cast<const ConfigKey*>(row->pointer), index);
    else
      (*index)[row->name].push_back(row);
  }
}

// The most bytes of a record that any of the rows can use.
uint32_t UsableLength(const std::vector<const ConfigKey*>& rows) {
  uint32_t most = kConfigMaxStringLength > kMaxProtectedLength ? kConfigMaxStringLength : kMaxProtectedLength;
  for (const ConfigKey* row : rows)
    if (row->size != kConfigProtectedString && row->size > most) most = row->size;
  return most;
}

// Reads the file once, front to back, applying every record to the rows of its key: in file
// order, so for each key the last valid record wins. A key too long, or a length beyond the
// end of the file, ends the scan.
void ReadRecords(FILE* file, const RowIndex& index) {
  uint32_t fileLength = FileLength(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return;
  uint32_t position = 0;
  char key[kConfigMaxKeyLength];
  for (;;) {
    if (!ReadConfigKeyName(file, key, kConfigMaxKeyLength)) return;
    uint32_t length;
    if (!ReadLe32FromFile(&length, file)) return;
    position += uint32_t(std::strlen(key)) + 5;
    if (position > fileLength) return;
    uint32_t remaining = fileLength - position;
    uint32_t take = 0;
    auto found = index.find(std::string_view(key));
    if (found != index.end()) {
      take = length < remaining ? length : remaining;
      uint32_t usable = UsableLength(found->second);
      if (take > usable) take = usable;
      uint8_t* value = ReadBlock(file, take);
      if (!value) return;
      for (const ConfigKey* row : found->second) ApplyValue(row, value, take, length, remaining);
      std::free(value);
    }
    if (length > remaining || !SkipBytes(file, length - take)) return;
    position += length;
  }
}

}  // namespace

void ReadConfigKey(FILE* file, const char* name, void* pointer, uint32_t size) {
  const ConfigKey row = {name, pointer, size};
  ReadRecords(file, RowIndex{{name, {&row}}});
}

void ReadConfigTable(const ConfigKey* table, FILE* file) {
  RowIndex index;
  IndexRows(table, &index);
  ReadRecords(file, index);
}

static int32_t WriteProtected(FILE* file, const char* name, const char* secret) {
  if (!ConfigProtectHook) return 1;  // nowhere safe to keep it: not stored at all
  uint8_t* blob = nullptr;
  uint32_t blobLength = 0;
  if (!ConfigProtectHook(reinterpret_cast<const uint8_t*>(secret), uint32_t(std::strlen(secret)), &blob,
                         &blobLength))
    return 0;
  int32_t ok = WriteConfigRecord(file, name, blob, blobLength);
  FreeMemory(blob);
  return ok;
}

int32_t WriteConfigTable(const ConfigKey* table, FILE* file) {
  int32_t ok = 1;
  for (const ConfigKey* row = table; row->pointer; row++) {
    if (!row->name) {
      ok &= WriteConfigTable(static_cast<const ConfigKey*>(row->pointer), file);
    } else if (row->size == 0 || row->size == kConfigProtectedString) {
      const char* value = *static_cast<char* const*>(row->pointer);
      if (!value) continue;
      if (row->size == 0)
        ok &= WriteConfigRecord(file, row->name, value, uint32_t(std::strlen(value)) + 1);
      else
        ok &= WriteProtected(file, row->name, value);
    } else {
      ok &= WriteConfigRecord(file, row->name, row->pointer, row->size);
    }
  }
  return ok;
}

void LoadConfigFile(const char* path, const ConfigKey* table) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return;
  ReadConfigTable(table, file);
  std::fclose(file);
}

int32_t SaveConfigFile(const char* path, const ConfigKey* table) {
  size_t pathLength = std::strlen(path);
  char* temporary = static_cast<char*>(std::malloc(pathLength + 5));
  if (!temporary) return 0;
  std::memcpy(temporary, path, pathLength);
  std::memcpy(temporary + pathLength, ".tmp", 5);
  int32_t ok = 0;
  FILE* file = std::fopen(temporary, "wb");
  if (file) {
    ok = WriteConfigTable(table, file);
    if (std::fflush(file) != 0) ok = 0;
    if (std::fclose(file) != 0) ok = 0;
    if (ok) ok = ReplaceFileWithTemporary(temporary, path);
    if (!ok) std::remove(temporary);
  }
  std::free(temporary);
  return ok;
}
