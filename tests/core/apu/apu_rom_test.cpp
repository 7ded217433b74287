// The public apu_test singles through the whole machine, against the manifest's outcomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "core/machine/cpu_memory.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

// These test cartridges report through RAM at $6000, which this system's NROM board (iNES 0)
// does not have: the test gives them 8 KB there after the load, before the first instruction.
uint8_t StatusRam[0x2000];
uint8_t ReadStatusRam(uint32_t address) { return StatusRam[address & 0x1FFF]; }
void WriteStatusRam(uint32_t address, uint8_t value) { StatusRam[address & 0x1FFF] = value; }

// Checks one status-protocol outcome ("pass", "fail", "fail N") against what the ROM did.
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
    EXPECT_EQ(status.code, std::stoi(row.outcome.substr(5))) << row.rom << "\n" << status.text;
  }
  if (!row.text.empty()) {
    EXPECT_NE(status.text.find(row.text), std::string::npos) << status.text;
  }
}

void RunRow(const test_roms::Expectation& row) {
  ZELVAR_PUBLIC_ROM(path, row.rom);
  ASSERT_NE(rom_harness::Load(path), nullptr) << rom_harness::JoinedLog();
  std::fill(std::begin(StatusRam), std::end(StatusRam), uint8_t(0));
  MapReadRange(0x6000, 0x7FFF, ReadStatusRam);
  MapWriteRange(0x6000, 0x7FFF, WriteStatusRam);
  // 30 emulated seconds at most.
  ExpectOutcome(row, rom_harness::RunUntilStatus(30 * 60, true));
}

TEST(ApuRoms, ManifestOutcomes) {
  std::vector<test_roms::Expectation> rows = test_roms::Manifest("apu");
  ASSERT_FALSE(rows.empty());
  if (test_roms::PublicRomPath(rows[0].rom).empty()) GTEST_SKIP() << "ZELVAR_TEST_ROMS is not set";
  for (const test_roms::Expectation& row : rows) {
    SCOPED_TRACE(row.rom);
    RunRow(row);
  }
}

}  // namespace
