// The iNES loader's built-in game databases: preferred input devices, known bad dumps,
// games that need a battery, and header corrections.
#pragma once

#include <cstdint>

struct InesInputRow {
  uint32_t crc32;
  int32_t port0;  // -1 = no preference
  int32_t port1;
  int32_t expansion;
};

struct InesBadDumpRow {
  uint64_t key;  // database key: MD5 bytes 8-15, big-endian
  const char* title;
  int32_t kind;  // 1, 2 or 4; not read
};

// mapper: -1 keep, else low byte = mapper number, 0x800 = must have no CHR ROM.
// mirroring: -1 keep, 8 = not four-screen, else the new InesMirroring.
struct InesHeaderFixRow {
  uint32_t crc32;
  int32_t mapper;
  int32_t mirroring;
};

constexpr int32_t kHeaderFixNoChrRom = 0x800;
constexpr int32_t kHeaderFixNotFourScreen = 8;

// Each ends with its end row: input (all three devices negative), bad dumps (null title),
// battery (zero key), header fixes (mapper and mirroring negative). The input and header-fix
// rows before the end row are sorted by CRC-32, each CRC-32 once.
extern const InesInputRow InesInputTable[];
extern const InesBadDumpRow InesBadDumpTable[];
extern const uint64_t InesBatteryTable[];
extern const InesHeaderFixRow InesHeaderFixTable[];

// The matching row, or null.
const InesInputRow* FindInesInputRow(uint32_t crc32);
const InesBadDumpRow* FindInesBadDump(uint64_t key);
const InesHeaderFixRow* FindInesHeaderFix(uint32_t crc32);
bool InesNeedsBattery(uint64_t key);
