// Reader and writer of the configuration file's {key, length, value} records.
#include "drivers/common/settings/config_file.h"

#include <cstdlib>
#include <cstring>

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

// Applies one record of the wanted key. The file stands at the first value byte and
// `remaining` bytes follow; returns 0 when the scan must end.
static int ApplyRecord(FILE* file, void* pointer, uint32_t size, uint32_t length, uint32_t remaining) {
  long start = std::ftell(file);
  if (size == 0) {
    // A string: a hand-edited length beyond the end of the file is cut to what is there,
    // and one without a NUL ends at its length.
    uint32_t take = length < remaining ? length : remaining;
    if (take > kConfigMaxStringLength) take = kConfigMaxStringLength;
    uint8_t* value = ReadBlock(file, take);
    if (value) ReplaceString(pointer, reinterpret_cast<char*>(value));
  } else if (size == kConfigProtectedString) {
    if (ConfigUnprotectHook && length <= remaining && length <= kMaxProtectedLength) {
      uint8_t* blob = ReadBlock(file, length);
      uint8_t* plain = nullptr;
      uint32_t plainLength = 0;
      if (blob && ConfigUnprotectHook(blob, length, &plain, &plainLength)) {
        char* value = static_cast<char*>(std::malloc(size_t(plainLength) + 1));
        if (value) {
          std::memcpy(value, plain, plainLength);
          value[plainLength] = 0;
          ReplaceString(pointer, value);
        }
        std::memset(plain, 0, plainLength);
        FreeMemory(plain);
      }
      std::free(blob);
    }
  } else if (length == size && length <= remaining) {
    // Read whole before storing, so a cut record leaves the variable as it was.
    uint8_t* value = ReadBlock(file, length);
    if (value) {
      std::memcpy(pointer, value, length);
      std::free(value);
    }
  }
  if (length > remaining) return 0;
  return std::fseek(file, start + long(length), SEEK_SET) == 0;
}

void ReadConfigKey(FILE* file, const char* name, void* pointer, uint32_t size) {
  uint32_t fileLength = FileLength(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return;
  char key[kConfigMaxKeyLength];
  for (;;) {
    if (!ReadConfigKeyName(file, key, kConfigMaxKeyLength)) return;
    uint32_t length;
    if (!ReadLe32FromFile(&length, file)) return;
    long position = std::ftell(file);
    if (position < 0 || uint32_t(position) > fileLength) return;
    uint32_t remaining = fileLength - uint32_t(position);
    if (std::strcmp(key, name) == 0) {
      if (!ApplyRecord(file, pointer, size, length, remaining)) return;
    } else {
      if (length > remaining) return;
      if (std::fseek(file, long(length), SEEK_CUR) != 0) return;
    }
  }
}

void ReadConfigTable(const ConfigKey* table, FILE* file) {
  for (const ConfigKey* row = table; row->pointer; row++) {
    if (!row->name)
      ReadConfigTable(static_cast<const ConfigKey*>(row->pointer), file);
    else
      ReadConfigKey(file, row->name, row->pointer, row->size);
  }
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
