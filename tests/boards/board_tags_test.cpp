// Every board entry that exists, initialised as a load would: its save-state records must
// have tags unique in their first four bytes, also with the loader's CHR RAM and
// four-screen records, and repeated power cycles must not add records.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/cartridge/board_table.h"
#include "core/machine/machine.h"
#include "core/states/state_registry.h"
#include "support/rom_harness.h"

namespace {

using rom_harness::MakeInesHeader;
using rom_harness::NumberedBanks;
using rom_harness::WriteTempFile;

// A board's sub-table writes its records in place, so its tags count with the others.
void CollectTags(const StateVar* table, int limit, const std::string& what, std::set<std::string>& seen) {
  for (int i = 0; i < limit && table[i].pointer != nullptr; i++) {
    if (table[i].size == StateSubTable) {
      CollectTags(static_cast<const StateVar*>(table[i].pointer), 1024, what, seen);
      continue;
    }
    if (table[i].tag == nullptr) continue;
    std::string tag(table[i].tag, strnlen(table[i].tag, 4));
    EXPECT_TRUE(seen.insert(tag).second) << what << ": tag " << tag << " twice";
  }
}

void ExpectUniqueTags(const std::string& what) {
  std::set<std::string> seen;
  CollectTags(ExStateTable, SFMDATA_SIZE, what, seen);
}

int RecordCount() {
  int n = 0;
  while (n < SFMDATA_SIZE && ExStateTable[n].pointer != nullptr) n++;
  return n;
}

// A board that registers its records again at each power-on must not grow the table.
void ExpectPowerCyclesAddNoRecords(const std::string& what) {
  int records = RecordCount();
  PowerUpConsole();
  PowerUpConsole();
  EXPECT_EQ(RecordCount(), records) << what;
}

TEST(BoardTags, EveryInesEntryHasUniqueTags) {
  for (const InesBoardEntry* e = InesBoardTable; e->init != nullptr; e++) {
    for (uint8_t chr : {uint8_t(0), uint8_t(1)}) {
      for (uint8_t four : {uint8_t(0), uint8_t(8)}) {
        std::string what = "iNES " + std::to_string(e->number) + " chr " + std::to_string(chr) +
                           " four-screen " + std::to_string(four);
        std::string path = WriteTempFile(
            "tags.nes",
            {MakeInesHeader(2, chr, uint8_t(((e->number & 15) << 4) | four), uint8_t(e->number & 0xF0)),
             NumberedBanks(32768, 8192), NumberedBanks(chr * 8192u, 1024)});
        ASSERT_NE(rom_harness::Load(path), nullptr) << what;
        ExpectUniqueTags(what);
        ExpectPowerCyclesAddNoRecords(what);
        ExpectUniqueTags(what + " after power cycles");
      }
    }
  }
  CloseGame();
}

// Old-style entries run their init at every power-on, after the records were rebuilt.
TEST(BoardTags, EveryOldStyleEntryHasUniqueTags) {
  for (int mapper = 0; mapper < 256; mapper++) {
    if (MapperInitTable[mapper] == nullptr) continue;
    std::string what = "old-style iNES " + std::to_string(mapper);
    std::string path = WriteTempFile(
        "old-tags.nes", {MakeInesHeader(2, 1, uint8_t((mapper & 15) << 4), uint8_t(mapper & 0xF0)),
                         NumberedBanks(32768, 8192), NumberedBanks(8192, 1024)});
    ASSERT_NE(rom_harness::Load(path), nullptr) << what;
    ExpectUniqueTags(what);
    ExpectPowerCyclesAddNoRecords(what);
  }
  CloseGame();
}

}  // namespace
