// The public instruction tests packaged as NSF files, run through the player. The player
// gives every file without the disk chip 8 KB of RAM at $6000-$7FFF, so the tests' status
// area is there and reads back through the ordinary handlers.
#include <gtest/gtest.h>

#include <string>

#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

void ExpectOutcome(const test_roms::Expectation& row, const rom_harness::Status& status) {
  ASSERT_NE(status.kind, rom_harness::Status::kTimeout) << row.rom << ": no verdict\n" << status.text;
  if (row.outcome == "pass") {
    EXPECT_EQ(status.kind, rom_harness::Status::kPassed) << row.rom << " code " << status.code << "\n"
                                                         << status.text;
    return;
  }
  ASSERT_EQ(row.outcome.rfind("fail", 0), 0u) << row.rom << ": outcome " << row.outcome;
  EXPECT_EQ(status.kind, rom_harness::Status::kFailed) << row.rom << " passed, expected " << row.outcome;
  if (row.outcome.size() > 5) {
    EXPECT_EQ(status.code, std::stoi(row.outcome.substr(5))) << status.text;
  }
  // Several expected names are separated by " | "; each must be reported.
  for (size_t from = 0; from < row.text.size();) {
    size_t bar = row.text.find(" | ", from);
    std::string name = row.text.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    EXPECT_NE(status.text.find(name), std::string::npos) << name << "\n" << status.text;
    from = bar == std::string::npos ? row.text.size() : bar + 3;
  }
}

TEST(NsfRoms, ManifestOutcomes) {
  std::vector<test_roms::Expectation> rows = test_roms::Manifest("nsf");
  ASSERT_FALSE(rows.empty());
  if (test_roms::PublicRomPath(rows[0].rom).empty()) GTEST_SKIP() << "ZELVAR_TEST_ROMS is not set";
  for (const test_roms::Expectation& row : rows) {
    SCOPED_TRACE(row.rom);
    ZELVAR_PUBLIC_ROM(path, row.rom);
    ASSERT_NE(rom_harness::Load(path), nullptr) << rom_harness::JoinedLog();
    // 30 emulated seconds at most; the NSF tests never ask for a reset.
    ExpectOutcome(row, rom_harness::RunUntilStatus(30 * 60, false));
  }
}

}  // namespace
