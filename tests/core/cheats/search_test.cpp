// The cheat search over the pages the cheats can see.
#include <cstring>

#include "core/cheats/cheats_fixture.h"

namespace {

using cheat_test::CheatTest;

// Puts one 1,024-byte page where the search can see it, changes bytes between a snapshot and a
// filter, and compares the surviving candidates with lists worked out by hand. BeginCheatSearch
// records the originals, so a test sets its first values before that call and its new ones after
// it. Filters narrow what earlier filters left, until the exclusions are cleared or a new search
// begins.
struct Result {
  uint32_t address;
  int original, current;
  bool operator==(const Result&) const = default;
};

// The listing takes a plain function pointer, so the vector travels through the user argument.
// Returning 1 lets the listing go on.
std::vector<Result> Results() {
  std::vector<Result> results;
  ListCheatSearchResults(
      [](uint32_t a, uint8_t o, uint8_t c, void* user) {
        static_cast<std::vector<Result>*>(user)->push_back({a, o, c});
        return 1;
      },
      &results);
  return results;
}

int ReadsSeen = 0;
// Mapped over the same addresses as the page, so a search that went through the handlers would
// show up in ReadsSeen.
uint8_t CountingRead(uint32_t) {
  ReadsSeen++;
  return 0;
}

class SearchTest : public CheatTest {
 protected:
  uint8_t page[1024] = {};
  void SetUp() override {
    CheatTest::SetUp();
    // Leaves the test's page as the only visible one, which the expected counts of 1024 rely on.
    ClearCheatPageMap();
    RegisterCheatRam(1, 0x6000, page);
    // Searching reads the page buffers, never the handlers.
    MapReadRange(0x6000, 0x63FF, CountingRead);
    ReadsSeen = 0;
  }
  void TearDown() override {
    // The map holds a pointer into this fixture object, so it must be cleared before the object is
    // destroyed.
    ClearCheatPageMap();
    CheatTest::TearDown();
  }
  // Three interesting bytes; every other byte of the page stays 0.
  void Set(uint8_t a, uint8_t b, uint8_t c) {
    page[0x10] = a;
    page[0x20] = b;
    page[0x30] = c;
  }
};

TEST_F(SearchTest, NoBufferMeansNoResults) {
  EXPECT_EQ(CheatSearchBuffer, nullptr);
  EXPECT_EQ(CountCheatSearchResults(), 0);
  // Neither this call nor clearing the exclusions allocates a buffer; listing the results does.
  SetCheatSearchOriginals();
  ClearCheatSearchExclusions();
  EXPECT_EQ(CheatSearchBuffer, nullptr);
  EXPECT_TRUE(Results().empty());  // allocates, with nothing searchable
  ASSERT_NE(CheatSearchBuffer, nullptr);
  EXPECT_EQ(CountCheatSearchResults(), 0);
}

TEST_F(SearchTest, FilterModesTable) {
  struct Case {
    int mode;
    uint8_t v1, v2;
    uint8_t before[3], after[3];
    std::vector<uint32_t> kept;  // of 0x6010, 0x6020, 0x6030 (other bytes 0 -> 0)
    bool zerosKept;
  };
  // In the second row a change of 2 counts both ways: 5 to 7 and 5 to 3 stay, while 6 to 8 fails
  // on its original. An unknown mode such as 99 excludes nothing.
  const Case cases[] = {
      {SEARCH_ORIGINAL_AND_CURRENT, 5, 7, {5, 5, 6}, {7, 8, 7}, {0x6010}, false},
      {SEARCH_ORIGINAL_AND_CHANGE, 5, 2, {5, 5, 6}, {7, 3, 8}, {0x6010, 0x6020}, false},
      {SEARCH_CHANGE, 0, 3, {5, 9, 0}, {2, 12, 255}, {0x6010, 0x6020}, false},
      {SEARCH_CHANGE, 0, 0, {5, 9, 0}, {5, 10, 0}, {0x6010, 0x6030}, true},
      {SEARCH_CHANGED, 0, 0, {5, 9, 0}, {5, 10, 1}, {0x6020, 0x6030}, false},
      {SEARCH_DECREASED, 0, 0, {5, 9, 200}, {4, 9, 255}, {0x6010}, false},
      {SEARCH_INCREASED, 0, 0, {5, 9, 200}, {4, 9, 255}, {0x6030}, false},
      {99, 0, 0, {5, 9, 200}, {4, 9, 255}, {0x6010, 0x6020, 0x6030}, true},
  };
  for (const Case& c : cases) {
    std::memset(page, 0, sizeof page);
    Set(c.before[0], c.before[1], c.before[2]);
    BeginCheatSearch();
    Set(c.after[0], c.after[1], c.after[2]);
    FilterCheatSearch(c.mode, c.v1, c.v2);
    std::vector<uint32_t> kept;
    for (const Result& r : Results())
      if ((r.address & 0x0F) == 0 && r.address >= 0x6010 && r.address <= 0x6030) kept.push_back(r.address);
    EXPECT_EQ(kept, c.kept) << "mode " << c.mode;
    // Covers the bytes the address filter above skips. With zeros kept, the fourth row expects 2 +
    // 1021 = 1023 candidates.
    EXPECT_EQ(CountCheatSearchResults(), int(c.kept.size()) + (c.zerosKept ? 1024 - 3 : 0))
        << "mode " << c.mode;
  }
  EXPECT_EQ(ReadsSeen, 0);
}

TEST_F(SearchTest, DecreasedKeepsTheOriginalsAndIncreasedRebasesThem) {
  Set(10, 10, 10);
  BeginCheatSearch();
  // The zeros do not have an original of 10, so this drops the other 1,021 bytes.
  FilterCheatSearch(SEARCH_ORIGINAL_AND_CURRENT, 10, 10);  // leaves the three
  Set(9, 10, 11);
  FilterCheatSearch(SEARCH_DECREASED, 0, 0);
  EXPECT_EQ(Results(), (std::vector<Result>{{0x6010, 10, 9}}));
  Set(8, 10, 11);
  FilterCheatSearch(SEARCH_DECREASED, 0, 0);  // still against 10
  EXPECT_EQ(Results(), (std::vector<Result>{{0x6010, 10, 8}}));

  // Only the exclusions are undone. The originals are still 10, which is why the next filter finds
  // the rise to 11.
  ClearCheatSearchExclusions();  // everything is back, zeros included
  EXPECT_EQ(CountCheatSearchResults(), 1024);
  FilterCheatSearch(SEARCH_INCREASED, 0, 0);  // 0x6030: 10 -> 11, then based on 11
  EXPECT_EQ(Results(), (std::vector<Result>{{0x6030, 11, 11}}));
  FilterCheatSearch(SEARCH_INCREASED, 0, 0);  // no longer rising
  EXPECT_EQ(CountCheatSearchResults(), 0);
}

TEST_F(SearchTest, PagesOutOfSightAreNotCandidatesAndRangesCountCandidates) {
  Set(1, 2, 3);
  BeginCheatSearch();
  EXPECT_EQ(CountCheatSearchResults(), 1024);
  // Numbered in address order: 0x6000 is 0, 0x6010 is 16.
  static std::vector<Result> ranged;
  ranged.clear();
  // This callback has no user argument, so the lambda captures nothing and needs the static
  // vector. Both ends of the range are included: 16 and 17 give two results.
  GetCheatSearchResults(16, 17, [](uint32_t a, uint8_t o, uint8_t c) {
    ranged.push_back({a, o, c});
    return 1;
  });
  EXPECT_EQ(ranged, (std::vector<Result>{{0x6010, 1, 1}, {0x6011, 0, 0}}));

  ClearCheatPageMap();
  EXPECT_EQ(CountCheatSearchResults(), 0);
  SetCheatSearchOriginals();  // taken while invisible: unavailable for good
  RegisterCheatRam(1, 0x6000, page);
  EXPECT_EQ(CountCheatSearchResults(), 0);
  // Only a new search takes fresh originals and makes the page's bytes candidates again.
  BeginCheatSearch();
  EXPECT_EQ(CountCheatSearchResults(), 1024);
  FlushCheats(nullptr, 1);
  EXPECT_EQ(CheatSearchBuffer, nullptr);
  EXPECT_EQ(ReadsSeen, 0);
}

}  // namespace
