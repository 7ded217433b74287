// The instruction test ROMs on a processor-only console: their program at $8000, 8 KB RAM
// at $6000 where they report, and a status register whose vertical-blank bit toggles on
// every read so their frame waits end. Expected outcomes come from tests/rom_manifest.txt.
#include <gtest/gtest.h>

#include <cstring>

#include "cpu_harness.h"
#include "support/test_roms.h"

namespace {

std::vector<uint8_t> Prg;
uint32_t PrgMask = 0;
uint8_t WorkRam[0x2000];
uint8_t StatusToggle = 0;

uint8_t ReadPrg(uint32_t address) { return Prg[(address - 0x8000) & PrgMask]; }
uint8_t ReadWorkRam(uint32_t address) { return WorkRam[address - 0x6000]; }
void WriteWorkRam(uint32_t address, uint8_t value) { WorkRam[address - 0x6000] = value; }
uint8_t ReadPpuStatus(uint32_t) { return StatusToggle ^= 0x80; }

struct Outcome {
  int status;  // -1: never reported, 0x80: still running at the limit
  std::string text;
};

// Runs until the status at $6000 leaves "running" (bounded at 30 emulated seconds).
Outcome RunRom(const std::vector<uint8_t>& image) {
  // NROM only: PRG banks of 16 KB from the header, mirrored to fill $8000-$FFFF.
  uint32_t prgSize = uint32_t(image[4]) * 0x4000;
  Prg.assign(image.begin() + 16, image.begin() + 16 + prgSize);
  PrgMask = prgSize - 1;
  std::memset(WorkRam, 0, sizeof WorkRam);
  cpu_test::ResetMachine();
  MapReadRange(0x8000, 0xFFFF, ReadPrg);
  MapReadRange(0x6000, 0x7FFF, ReadWorkRam);
  MapWriteRange(0x6000, 0x7FFF, WriteWorkRam);
  for (uint32_t a = 0x2002; a < 0x4000; a += 8) MapReadRange(a, a, ReadPpuStatus);
  PowerUpCpu();
  const int32_t kDotsPerFrame = 341 * 262;
  for (int frame = 0; frame < 30 * 60; frame++) {
    CpuInterpreter(kDotsPerFrame);
    bool reporting = WorkRam[1] == 0xDE && WorkRam[2] == 0xB0 && WorkRam[3] == 0x61;
    if (reporting && WorkRam[0] != 0x80) break;
  }
  bool reporting = WorkRam[1] == 0xDE && WorkRam[2] == 0xB0 && WorkRam[3] == 0x61;
  Outcome outcome{reporting ? WorkRam[0] : -1, ""};
  for (int i = 4; i < 0x2000 && WorkRam[i]; i++) outcome.text += char(WorkRam[i]);
  return outcome;
}

TEST(InstrTest, EachRomGivesTheOutcomeOfTheManifest) {
  std::vector<test_roms::Expectation> rows = test_roms::Manifest("cpu");
  ASSERT_FALSE(rows.empty()) << "no \"cpu\" rows in tests/rom_manifest.txt";
  for (const test_roms::Expectation& row : rows) {
    ZELVAR_PUBLIC_ROM(path, row.rom);
    SCOPED_TRACE(row.rom);
    std::vector<uint8_t> image = test_roms::ReadFile(path);
    ASSERT_GE(image.size(), 16u + 0x4000);
    ASSERT_EQ(image[6] >> 4 | (image[7] & 0xF0), 0) << "this harness maps NROM only";
    ASSERT_TRUE(image[4] == 1 || image[4] == 2);
    Outcome got = RunRom(image);
    if (row.outcome == "pass") {
      EXPECT_EQ(got.status, 0) << got.text;
    } else if (row.outcome.rfind("fail", 0) == 0) {
      EXPECT_GE(got.status, 1) << got.text;
      EXPECT_LE(got.status, 0x7F) << got.text;
      if (row.outcome.size() > 5) {
        EXPECT_EQ(got.status, std::stoi(row.outcome.substr(5))) << got.text;
      }
      // Several expected names are separated by " | ".
      std::string names = row.text;
      for (size_t start = 0; start <= names.size();) {
        size_t end = names.find(" | ", start);
        if (end == std::string::npos) end = names.size();
        std::string name = names.substr(start, end - start);
        if (!name.empty()) {
          EXPECT_NE(got.text.find(name), std::string::npos) << "missing \"" << name << "\" in " << got.text;
        }
        start = end + 3;
      }
    } else {
      ADD_FAILURE() << "unknown outcome " << row.outcome;
    }
  }
}

}  // namespace
