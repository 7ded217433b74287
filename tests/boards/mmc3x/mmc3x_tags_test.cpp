// Every MMC3-derived board as the loaders start it: save-state tags unique in their first
// four bytes (the core's sub-table included), with and without CHR ROM and four-screen
// name tables, and power cycles that add no records.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/cartridge/board_table.h"
#include "core/machine/machine.h"
#include "mmc3x_support.h"

namespace {

// Each number needs an entry in InesBoardTable; a missing one ends the test at the assertion
// below.
const int kInesNumbers[] = {12,  37,  44,  45,  47,  49,  52,  74,  114, 115, 116, 118, 119, 165, 182,
                            187, 189, 191, 192, 194, 198, 199, 205, 208, 215, 217, 245, 249, 250, 254,
                            218, 219};
const char* const kUnifNames[] = {"TLSROM", "TKSROM", "TQROM", "H2288",
                                  "KOF97",  "8237",   "FK23C", "SuperHIK8in1",
                                  "SHERO",  "Super24in1SC03", "SL1632"};

// insert reports false for a tag already seen, so a duplicate fails with its name. ExtraTags has
// cut the tags to four bytes, so two that differ only from the fifth byte on count as equal.
void ExpectUniqueTags(const std::string& what) {
  std::set<std::string> seen;
  for (const std::string& tag : mmc3x_test::ExtraTags())
    EXPECT_TRUE(seen.insert(tag).second) << what << ": " << tag;
}

TEST(Mmc3DerivedTags, InesRowsUniqueAcrossPowerCycles) {
  for (int mapper : kInesNumbers) {
    // The table ends at a null init, so the search stops there if the number is absent.
    const InesBoardEntry* e = InesBoardTable;
    while (e->init != nullptr && e->number != mapper) e++;
    ASSERT_NE(e->init, nullptr) << "iNES " << mapper << " missing from the table";
    for (uint32_t chrKb : {0u, 256u}) {
      for (uint8_t flags : {uint8_t(0), uint8_t(0x0A)}) {  // four-screen and battery
        std::string what = "iNES " + std::to_string(mapper) + " chr " + std::to_string(chrKb) + " flags " +
                           std::to_string(flags);
        mmc3x_test::LoadInes(mapper, 256, chrKb, flags);
        ExpectUniqueTags(what);
        // Counted before the extra power cycles: a power routine that adds its records again each
        // time makes the list grow past this number.
        size_t count = mmc3x_test::ExtraTags().size();
        PowerUpConsole();
        PowerUpConsole();
        EXPECT_EQ(mmc3x_test::ExtraTags().size(), count) << what;
      }
    }
  }
  mmc3x_test::Stop();
}

TEST(Mmc3DerivedTags, UnifRowsUnique) {
  for (const char* name : kUnifNames) {
    // This table ends at a null name, which must be tested before a string is built from it.
    const UnifBoardEntry* e = UnifBoardTable;
    while (e->name != nullptr && std::string(e->name) != name) e++;
    ASSERT_NE(e->name, nullptr) << name << " missing from the UNIF table";
    for (uint32_t chrKb : {0u, 128u}) {
      mmc3x_test::StartUnif(e->init, 256, chrKb);
      ExpectUniqueTags(std::string(name) + " chr " + std::to_string(chrKb));
      mmc3x_test::Stop();
    }
  }
}

}  // namespace
