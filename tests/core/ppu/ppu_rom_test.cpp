// The public sprite-hit and vertical-blank ROMs through the whole machine, against the
// manifest's outcomes. They report in zero-page $F8: 1 passed, 2 and up the failing case.
#include <gtest/gtest.h>

#include <string>

#include "core/machine/machine.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

void RunRow(const test_roms::Expectation& row) {
  ZELVAR_PUBLIC_ROM(path, row.rom);
  ASSERT_NE(rom_harness::Load(path), nullptr) << rom_harness::JoinedLog();
  // Ten emulated seconds; each ROM ends in an endless loop after reporting.
  rom_harness::RunFrames(10 * 60);
  int result = rom_harness::ResultF8();
  if (row.outcome == "pass") {
    EXPECT_EQ(result, 1) << row.rom;
  } else if (row.outcome == "fail") {
    EXPECT_GE(result, 2) << row.rom << " (0: no verdict, 1: passed)";
  } else {
    ASSERT_EQ(row.outcome.rfind("fail ", 0), 0u) << row.rom << ": outcome " << row.outcome;
    EXPECT_EQ(result, std::stoi(row.outcome.substr(5))) << row.rom;
  }
}

TEST(PpuRoms, ManifestOutcomes) {
  std::vector<test_roms::Expectation> rows = test_roms::Manifest("ppu");
  ASSERT_EQ(rows.size(), 18u);
  if (test_roms::PublicRomPath(rows[0].rom).empty()) GTEST_SKIP() << "ZELVAR_TEST_ROMS is not set";
  for (const test_roms::Expectation& row : rows) {
    SCOPED_TRACE(row.rom);
    RunRow(row);
  }
  CloseGame();
}

}  // namespace
