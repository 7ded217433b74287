// Built-in game databases of the iNES loader. Only rows whose identity is known for certain
// are listed; the README's limits say the tables are short.
#include "core/loaders/ines_databases.h"

namespace {
// Expansion-port devices (numbers of the input ports' device list).
constexpr int32_t kExpFourPlayer = 3;
constexpr int32_t kExpBarcodeWorld = 12;
constexpr int32_t kExpTopRider = 13;
}  // namespace

const InesInputRow InesInputTable[] = {
    {0x3a1694f9, -1, -1, kExpFourPlayer},    // four-player adapter
    {0x48ca0ee1, -1, -1, kExpBarcodeWorld},  // barcode reader
    {0x47232739, -1, -1, kExpTopRider},      // bike controller
    {0, -1, -1, -1},
};

const InesBadDumpRow InesBadDumpTable[] = {
    {0, nullptr, 0},
};

const uint64_t InesBatteryTable[] = {
    0,
};

const InesHeaderFixRow InesHeaderFixTable[] = {
    {0xa912b064, 51 | kHeaderFixNoChrRom, -1},  // mapper 51 with CHR RAM only
    {0, -1, -1},
};

const InesInputRow* FindInesInputRow(uint32_t crc32) {
  for (const InesInputRow* row = InesInputTable; row->port0 >= 0 || row->port1 >= 0 || row->expansion >= 0;
       row++) {
    if (row->crc32 == crc32) return row;
  }
  return nullptr;
}

const InesBadDumpRow* FindInesBadDump(uint64_t key) {
  for (const InesBadDumpRow* row = InesBadDumpTable; row->title != nullptr; row++) {
    if (row->key == key) return row;
  }
  return nullptr;
}

const InesHeaderFixRow* FindInesHeaderFix(uint32_t crc32) {
  for (const InesHeaderFixRow* row = InesHeaderFixTable; row->mapper >= 0 || row->mirroring >= 0; row++) {
    if (row->crc32 == crc32) return row;
  }
  return nullptr;
}

bool InesNeedsBattery(uint64_t key) {
  for (const uint64_t* row = InesBatteryTable; *row != 0; row++) {
    if (*row == key) return true;
  }
  return false;
}
