// The configuration file: a header-less sequence of {key, NUL, uint32 length, value}
// records, read and written through tables of ConfigKey rows that point at plain globals.
// Keys are looked up by name, so records may be added, dropped or reordered freely.
#pragma once

#include <cstdint>
#include <cstdio>

// Size marker of a row holding a secret string: the value is stored only in the protected
// form that ConfigProtectHook makes, never in the clear.
constexpr uint32_t kConfigProtectedString = 0xFFFFFFFFu;

// One row of a key table.
//  name: the key (quote characters included for quoted keys), or null for a nested table;
//  pointer: the variable, or the nested table; a row whose pointer is null ends the table;
//  size: byte count of a fixed-size value, 0 for a `char*` heap string (null when unset),
//        or kConfigProtectedString for a `char*` secret.
struct ConfigKey {
  const char* name;
  void* pointer;
  uint32_t size;
};

// Longest key read, NUL included; longer keys end the scan.
constexpr uint32_t kConfigMaxKeyLength = 256;
// Largest string value taken from a file; longer records are cut to this length.
constexpr uint32_t kConfigMaxStringLength = 65536;

// Turns a secret into its stored form and back. Both fill *out with a heap block (freed with
// FreeMemory) and its length; they return 1 on success, 0 on failure. While null, secrets are
// neither written nor read.
typedef int32_t (*ConfigProtectFn)(const uint8_t* data, uint32_t length, uint8_t** out, uint32_t* outLength);
extern ConfigProtectFn ConfigProtectHook;
extern ConfigProtectFn ConfigUnprotectHook;

// Reads every row of the table from the file at path; a missing file keeps every default.
void LoadConfigFile(const char* path, const ConfigKey* table);
// Writes the table to a temporary file beside path and renames it over path, so a failed
// write leaves the previous file whole. Returns 1 on success, 0 on failure.
int32_t SaveConfigFile(const char* path, const ConfigKey* table);

// Reads the file's records once, each applied to the rows (nested tables included) of its key.
void ReadConfigTable(const ConfigKey* table, FILE* file);
// Returns 1 when every record was written.
int32_t WriteConfigTable(const ConfigKey* table, FILE* file);
// Scans the whole file for records of one key; the last valid one wins.
void ReadConfigKey(FILE* file, const char* name, void* pointer, uint32_t size);
// Returns 1 when the record was written whole.
int32_t WriteConfigRecord(FILE* file, const char* name, const void* data, uint32_t length);
// Reads a key up to and including its NUL: 1 when a NUL ended it, 0 at end of file or after
// max bytes without a NUL.
int32_t ReadConfigKeyName(FILE* file, char* buffer, uint32_t max);
