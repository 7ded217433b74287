// Built-in game databases of the iNES loader. The input-device and header-correction tables
// are generated from a public table of cartridge facts (gamedb/, tools/gen_gamedb.py), sorted
// by CRC-32 and searched by halves. That table holds no MD5, so the bad-dump and battery
// tables, keyed by MD5, have no rows.
#include "core/loaders/ines_databases.h"

#include <algorithm>
#include <iterator>

#include "core/input/input.h"
#include "core/loaders/gamedb/ines_database_tables.inc"

const InesBadDumpRow InesBadDumpTable[] = {
    {0, nullptr, 0},
};

const uint64_t InesBatteryTable[] = {
    0,
};

namespace {

// The binary search needs every row before the end row in CRC-32 order, each key once.
template <typename Row, size_t n>
constexpr bool SortedAndUnique(const Row (&rows)[n]) {
  for (size_t i = 1; i + 1 < n; i++) {
    if (rows[i - 1].crc32 >= rows[i].crc32) return false;
  }
  return true;
}
static_assert(SortedAndUnique(InesInputTable), "input rows out of CRC-32 order");
static_assert(SortedAndUnique(InesHeaderFixTable), "header-fix rows out of CRC-32 order");
static_assert(std::size(InesInputTable) > 1 && std::size(InesHeaderFixTable) > 1);
constexpr InesInputRow kInputEnd = InesInputTable[std::size(InesInputTable) - 1];
constexpr InesHeaderFixRow kHeaderFixEnd = InesHeaderFixTable[std::size(InesHeaderFixTable) - 1];
static_assert(kInputEnd.port0 < 0 && kInputEnd.port1 < 0 && kInputEnd.expansion < 0,
              "input table lacks its end row");
static_assert(kHeaderFixEnd.mapper < 0 && kHeaderFixEnd.mirroring < 0, "header-fix table lacks its end row");

// The row keyed crc32 among rows [first, last) sorted by CRC-32, or null.
template <typename Row>
const Row* FindByCrc(const Row* first, const Row* last, uint32_t crc32) {
  const Row* row =
      std::lower_bound(first, last, crc32, [](const Row& r, uint32_t key) { return r.crc32 < key; });
  return (row != last && row->crc32 == crc32) ? row : nullptr;
}

}  // namespace

// The end rows close the tables; they are not searched.
const InesInputRow* FindInesInputRow(uint32_t crc32) {
  return FindByCrc(std::begin(InesInputTable), std::end(InesInputTable) - 1, crc32);
}

const InesHeaderFixRow* FindInesHeaderFix(uint32_t crc32) {
  return FindByCrc(std::begin(InesHeaderFixTable), std::end(InesHeaderFixTable) - 1, crc32);
}

const InesBadDumpRow* FindInesBadDump(uint64_t key) {
  for (const InesBadDumpRow* row = InesBadDumpTable; row->title != nullptr; row++) {
    if (row->key == key) return row;
  }
  return nullptr;
}

bool InesNeedsBattery(uint64_t key) {
  for (const uint64_t* row = InesBatteryTable; *row != 0; row++) {
    if (*row == key) return true;
  }
  return false;
}
