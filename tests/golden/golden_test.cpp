// Golden outputs: for a fixed set of ROMs (the fixtures, the public games and the public test
// ROMs of the manifest), the hashes of the last frame and of work RAM after a fixed number of
// frames and a hash of every sound sample on the way, against the table recorded before the
// renderer and the interpreter were tuned for speed (golden_outputs.txt beside this file).
// Speed work must leave every picture, every byte and every sample as it was.
//
// A second table (chip_sound_outputs.txt) holds the same hashes for the chiptune fixtures, one
// tune per expansion sound chip, at every sound quality, recorded before the sound path was
// tuned for speed.
//
// Recording a new table (only when an output is meant to change):
//   ZELVAR_GOLDEN_RECORD=FILE golden_tests --gtest_filter=GoldenRecord.WriteTable
//   ZELVAR_GOLDEN_RECORD=FILE golden_tests --gtest_filter=GoldenRecord.WriteChipTable
// writes the whole table; the 32-bit Windows build under Wine must then pass it unchanged.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/apu/apu.h"
#include "core/apu/sound.h"
#include "core/apu/sound_filter.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "cpu/cpu.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

constexpr int kFrames = 300;
constexpr int kChipFrames = 90;  // 22 notes of each chiptune
const char* const kChipTunes[] = {"vrc6", "vrc7", "fds", "mmc5", "n163", "fme07"};

// "fixture:NAME" (the build's fixture folder) or "roms:PATH" (below ZELVAR_TEST_ROMS).
struct GoldenRow {
  std::string rom;
  int quality = 0;
  uint64_t frameHash = 0, ramHash = 0;
  uint64_t soundHash = 0;
};

std::string PathOf(const std::string& rom) {
  if (rom.rfind("fixture:", 0) == 0) return test_roms::FixturePath(rom.substr(8));
  return test_roms::PublicRomPath(rom.substr(5));
}

struct Outcome {
  bool loaded = false;
  uint64_t frameHash = 0, ramHash = 0, soundHash = 0;
  uint64_t cycles = 0;
};

// Debugger hooks that only pass every access on, keeping the dry pass's contract.
int64_t HookedInstructions = 0;
void CountInstruction(CpuState*) { HookedInstructions++; }
uint8_t PassRead(CpuState*, uint32_t address) { return ReadHandlers[address](address); }
void PassWrite(CpuState* cpu, uint32_t address, uint8_t value) {
  if (!cpu->preExecuting) WriteHandlers[address](address, value);
}

// With `hooked`, the whole run goes through the debugger's interpreter with pass-through hooks.
Outcome RunRom(const std::string& path, int quality, int frames = kFrames, bool hooked = false) {
  Outcome o;
  // After InitCore, which sets the sound settings up from their defaults.
  if (!rom_harness::EnsureCore()) return o;
  SetSoundRate(44100);
  SetSoundQuality(quality);
  // The output filter's accumulators and the renderers' counters and duty steps live on from
  // game to game (power-on leaves them): start every ROM from the same sound state, so a
  // row's outcome does not depend on the rows run before it in the same process.
  ResetSoundFilterState();
  ApuRender = ApuRenderState{};
  SquarePhase[0] = SquarePhase[1] = 0;
  TrianglePhase = 0;
  if (!rom_harness::Load(path)) return o;
  o.loaded = true;
  if (hooked) SetCpuHooks(CountInstruction, PassRead, PassWrite);
  uint64_t sound = 1469598103934665603ull;
  for (int i = 0; i < frames; i++) {
    uint8_t* frame = nullptr;
    int32_t* samples = nullptr;
    int32_t count = 0;
    EmulateOneFrame(&frame, &samples, &count, 0);
    for (int32_t k = 0; samples && k < count; k++) {
      const uint32_t v = static_cast<uint32_t>(samples[k]);
      for (int b = 0; b < 4; b++) sound = (sound ^ ((v >> (8 * b)) & 0xFF)) * 1099511628211ull;
    }
  }
  // The harness's hashes read the frame it last saw: run one more frame through it.
  rom_harness::RunFrames(1);
  o.frameHash = rom_harness::FrameHash();
  o.ramHash = rom_harness::RamHash();
  o.soundHash = sound;
  o.cycles = CpuTimestampBase + CpuTimestamp;
  SetCpuHooks(nullptr, nullptr, nullptr);
  CloseGame();
  return o;
}

std::vector<GoldenRow> ReadTable(const char* name = "golden_outputs.txt") {
  std::vector<GoldenRow> rows;
  std::ifstream in(std::string(ZELVAR_SOURCE_DIR) + "/tests/golden/" + name);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    GoldenRow row;
    std::string frame, ram, sound;
    fields >> row.rom >> row.quality >> frame >> ram >> sound;
    row.frameHash = std::strtoull(frame.c_str(), nullptr, 16);
    row.ramHash = std::strtoull(ram.c_str(), nullptr, 16);
    row.soundHash = std::strtoull(sound.c_str(), nullptr, 16);
    rows.push_back(row);
  }
  return rows;
}

// One test over the rows in table order: a row's sound can depend on the rows before it in
// the process (a few renderer states live on), so every build replays the recording's order.
// The fixtures come first, so without ZELVAR_TEST_ROMS their rows still see the same history.
TEST(Golden, EveryRowIsUnchanged) {
  const bool publicRoms = !test_roms::PublicRomPath("x").empty();
  for (const GoldenRow& row : ReadTable()) {
    const std::string path = PathOf(row.rom);
    if (path.empty()) continue;
    ASSERT_FALSE(test_roms::ReadFile(path).empty()) << "missing ROM " << path;
    const Outcome o = RunRom(path, row.quality);
    ASSERT_TRUE(o.loaded) << row.rom << ": " << rom_harness::JoinedLog();
    EXPECT_EQ(o.frameHash, row.frameHash) << row.rom << " quality " << row.quality << ": the picture changed";
    EXPECT_EQ(o.ramHash, row.ramHash) << row.rom << " quality " << row.quality << ": work RAM changed";
    EXPECT_EQ(o.soundHash, row.soundHash) << row.rom << " quality " << row.quality << ": the sound changed";
  }
  if (!publicRoms) GTEST_SKIP() << "ZELVAR_TEST_ROMS is not set: only the fixtures' rows ran";
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> fixtures;
  if (DIR* dir = opendir(ZELVAR_FIXTURE_DIR)) {
    while (dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name.size() > 4 && name.substr(name.size() - 4) == ".nes") fixtures.push_back(name);
    }
    closedir(dir);
  }
  std::sort(fixtures.begin(), fixtures.end());
  return fixtures;
}

// The debugger's interpreter with hooks that change nothing must run every fixture exactly as
// the plain one: the same picture, work RAM, sound and cycle count. RunRom resets the sound
// unit, but the expansion chips keep their state from game to game, so a chiptune sounds a
// little different on its second run: where two plain runs differ, only work RAM and cycles
// are compared.
TEST(HookedInterpreter, RunsEveryFixtureExactlyAsThePlainOne) {
  int compared = 0;
  for (const std::string& name : FixtureNames()) {
    const std::string path = test_roms::FixturePath(name);
    const Outcome first = RunRom(path, 0, 120, false);
    if (!first.loaded) continue;  // not a game on its own (the disk-system BIOS)
    const Outcome plain = RunRom(path, 0, 120, false);
    HookedInstructions = 0;
    const Outcome hooked = RunRom(path, 0, 120, true);
    ASSERT_TRUE(hooked.loaded) << name << ": " << rom_harness::JoinedLog();
    compared++;
    EXPECT_GT(HookedInstructions, 0) << name;
    EXPECT_EQ(hooked.ramHash, plain.ramHash) << name << ": work RAM differs";
    EXPECT_EQ(hooked.cycles, plain.cycles) << name << ": the cycle count differs";
    if (plain.soundHash != first.soundHash || plain.frameHash != first.frameHash) continue;
    EXPECT_EQ(hooked.frameHash, plain.frameHash) << name << ": the picture differs";
    EXPECT_EQ(hooked.soundHash, plain.soundHash) << name << ": the sound differs";
  }
  EXPECT_GT(compared, 0);
}

// Every expansion chip at every quality: its sound (and the player screen drawn from it).
TEST(Golden, EveryChiptuneIsUnchanged) {
  const std::vector<GoldenRow> rows = ReadTable("chip_sound_outputs.txt");
  ASSERT_EQ(rows.size(), std::size(kChipTunes) * 3);
  for (const GoldenRow& row : rows) {
    const Outcome o = RunRom(PathOf(row.rom), row.quality, kChipFrames);
    ASSERT_TRUE(o.loaded) << row.rom << ": " << rom_harness::JoinedLog();
    EXPECT_EQ(o.soundHash, row.soundHash) << row.rom << " quality " << row.quality << ": the sound changed";
    EXPECT_EQ(o.frameHash, row.frameHash) << row.rom << " quality " << row.quality << ": the picture changed";
  }
}

TEST(GoldenTable, HasRowsForFixturesGamesAndTestRoms) {
  int fixtures = 0, games = 0, manifest = 0;
  for (const GoldenRow& row : ReadTable()) {
    if (row.rom.rfind("fixture:", 0) == 0)
      fixtures++;
    else if (row.rom.rfind("roms:games/", 0) == 0)
      games++;
    else
      manifest++;
  }
  EXPECT_GT(fixtures, 0);
  EXPECT_GT(games, 0);
  EXPECT_GT(manifest, 0);
}

// Runs each ROM at its quality and writes its row (a ROM that does not load has none).
void WriteRows(const char* path, const std::vector<std::pair<std::string, int>>& roms, int frames) {
  FILE* f = std::fopen(path, "wb");
  ASSERT_NE(f, nullptr);
  for (const auto& [rom, quality] : roms) {
    const Outcome o = RunRom(PathOf(rom), quality, frames);
    if (!o.loaded) continue;
    std::fprintf(f, "%s\t%d\t%016" PRIx64 "\t%016" PRIx64 "\t%016" PRIx64 "\n", rom.c_str(), quality,
                 o.frameHash, o.ramHash, o.soundHash);
  }
  std::fclose(f);
}

// Record mode: every fixture of the build, both games at both sound qualities, every ROM of
// the manifest, in that order.
TEST(GoldenRecord, WriteTable) {
  const char* out = std::getenv("ZELVAR_GOLDEN_RECORD");
  if (!out || !*out) GTEST_SKIP() << "ZELVAR_GOLDEN_RECORD is not set";
  ASSERT_NE(std::getenv("ZELVAR_TEST_ROMS"), nullptr);
  std::vector<std::pair<std::string, int>> roms;
  for (const std::string& f : FixtureNames()) roms.push_back({"fixture:" + f, 0});
  for (const char* game : {"games/BladeBuster.nes", "games/nes15-NTSC.nes"})
    for (int q : {0, 1}) roms.push_back({std::string("roms:") + game, q});
  std::ifstream manifest(std::string(ZELVAR_SOURCE_DIR) + "/tests/rom_manifest.txt");
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    roms.push_back({"roms:" + line.substr(0, line.find('\t')), 0});
  }
  WriteRows(out, roms, kFrames);
}

TEST(GoldenRecord, WriteChipTable) {
  const char* out = std::getenv("ZELVAR_GOLDEN_RECORD");
  if (!out || !*out) GTEST_SKIP() << "ZELVAR_GOLDEN_RECORD is not set";
  std::vector<std::pair<std::string, int>> roms;
  for (const char* chip : kChipTunes)
    for (int q : {0, 1, 2}) roms.push_back({std::string("fixture:chiptune_") + chip + ".nes", q});
  WriteRows(out, roms, kChipFrames);
}

}  // namespace
