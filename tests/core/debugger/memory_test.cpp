// Inspecting reads, pokes and raw memory files: reads leave registers alone, pokes reach
// either the write handler or the mapped page, and files never reach past the address space.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/cartridge/cartridge.h"
#include "core/debugger/debugger.h"
#include "core/ppu/ppu.h"
#include "debugger_harness.h"

namespace debugger_test {
namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> data;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return data;
  int c;
  while ((c = std::fgetc(f)) != EOF) data.push_back(uint8_t(c));
  std::fclose(f);
  return data;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

std::vector<uint8_t> Sequence(uint32_t count, uint8_t first) {
  std::vector<uint8_t> data(count);
  for (uint32_t i = 0; i < count; i++) data[i] = uint8_t(first + i);
  return data;
}

std::vector<std::pair<uint32_t, uint8_t>> RangeBytes;
void CollectByte(uint32_t address, uint8_t value) { RangeBytes.push_back({address, value}); }

class Memory : public DebuggerTest {};

TEST_F(Memory, RangeWrapsAtTheTopAndPeeksWithoutSideEffects) {
  Load(0xFFFE, {0xAB, 0xCD});
  Load(0x0000, {0x11, 0x22});
  RangeBytes.clear();
  ReadMemoryRange(0xFFFE, 4, CollectByte);
  ASSERT_EQ(RangeBytes.size(), 4u);
  EXPECT_EQ(RangeBytes[0], (std::pair<uint32_t, uint8_t>{0xFFFE, 0xAB}));
  EXPECT_EQ(RangeBytes[1], (std::pair<uint32_t, uint8_t>{0xFFFF, 0xCD}));
  EXPECT_EQ(RangeBytes[2], (std::pair<uint32_t, uint8_t>{0x0000, 0x11}));
  EXPECT_EQ(RangeBytes[3], (std::pair<uint32_t, uint8_t>{0x0001, 0x22}));

  RangeBytes.clear();
  ReadMemoryRange(0x2000, 8, CollectByte);
  EXPECT_EQ(PeekMemory(0x2002) & 0x80, 0x80);
  EXPECT_EQ(PpuStatus, 0x80);  // vertical blank still up
  EXPECT_EQ(WriteToggle, 1);
  EXPECT_EQ(PeekMode, 0);
  PeekMode = 1;  // a peek while stopped inside the dry pass
  PeekMemory(0x2002);
  EXPECT_EQ(PeekMode, 1);
}

// "Poke" reaches the board's register; "HL Store" changes the ROM image the game sees.
TEST_F(Memory, PokeThroughTheHandlerOrStraightIntoThePage) {
  Load(0x8000, {0x10});
  PokeMemory(0x8000, 0x55, 0);
  ASSERT_EQ(BoardWrites.size(), 1u);
  EXPECT_EQ(BoardWrites[0].address, 0x8000);
  EXPECT_EQ(BoardWrites[0].value, 0x55);
  EXPECT_EQ(Rom[0], 0x10);

  PokeMemory(0x18001, 0x66, 1);  // the address wraps to $8001
  EXPECT_EQ(Rom[1], 0x66);
  EXPECT_EQ(BoardWrites.size(), 1u);
  EXPECT_EQ(PeekMemory(0x8001), 0x66);

  PokeMemory(0x0123, 0x77, 0);
  EXPECT_EQ(Ram[0x123], 0x77);

  uint8_t* saved = CpuPages[0x4800 >> 11];
  CpuPages[0x4800 >> 11] = nullptr;  // an unmapped page takes nothing
  PokeMemory(0x4800, 0x12, 1);
  CpuPages[0x4800 >> 11] = saved;
}

TEST_F(Memory, DumpAndLoadRoundTrip) {
  for (uint32_t i = 0; i < 0x100; i++) Ram[0x300 + i] = uint8_t(i * 7);
  std::string path = TempPath("debugger/range.dmp");
  ASSERT_EQ(DumpMemory(path.c_str(), 0x0300, 0x03FF), 1);
  std::vector<uint8_t> data = ReadFile(path);
  ASSERT_EQ(data.size(), 0x100u);
  EXPECT_EQ(data[0x10], uint8_t(0x10 * 7));

  ASSERT_EQ(LoadMemoryFile(path.c_str(), 0x6000, 0), 1);
  for (uint32_t i = 0; i < 0x100; i++) ASSERT_EQ(Wram[i], uint8_t(i * 7)) << i;
  EXPECT_EQ(Wram[0x100], 0);

  // Straight into the ROM page, no board write.
  ASSERT_EQ(LoadMemoryFile(path.c_str(), 0x8000, 1), 1);
  EXPECT_EQ(Rom[0xFF], uint8_t(0xFF * 7));
  EXPECT_TRUE(BoardWrites.empty());
}

// The whole address space dumps to 65,536 bytes with the PPU status untouched; a range
// given backwards makes an empty file.
TEST_F(Memory, WholeSpaceAndBackwardsRange) {
  std::string whole = TempPath("debugger/whole.dmp");
  ASSERT_EQ(DumpMemory(whole.c_str(), 0x0000, 0xFFFF), 1);
  std::vector<uint8_t> data = ReadFile(whole);
  ASSERT_EQ(data.size(), 0x10000u);
  EXPECT_EQ(data[0x2002] & 0x80, 0x80);
  EXPECT_EQ(PpuStatus, 0x80);

  std::string empty = TempPath("debugger/empty.dmp");
  ASSERT_EQ(DumpMemory(empty.c_str(), 0x8000, 0x7FFF), 1);
  EXPECT_TRUE(std::filesystem::exists(empty));
  EXPECT_TRUE(ReadFile(empty).empty());
}

// A file longer than the room left stops at $FFFF (no wrap into RAM); a shorter one stores
// just its bytes; a missing one stores nothing.
TEST_F(Memory, LoadsShorterAndLongerThanTheArea) {
  std::string path = TempPath("debugger/long.dmp");
  WriteFile(path, Sequence(32, 0xA0));
  Ram[0] = 0x5C;
  ASSERT_EQ(LoadMemoryFile(path.c_str(), 0xFFF0, 1), 1);
  EXPECT_EQ(Rom[0x7FF0], 0xA0);
  EXPECT_EQ(Rom[0x7FFF], 0xAF);
  EXPECT_EQ(Ram[0], 0x5C);

  BoardWrites.clear();
  ASSERT_EQ(LoadMemoryFile(path.c_str(), 0xFFF0, 0), 1);
  EXPECT_EQ(BoardWrites.size(), 16u);
  EXPECT_EQ(Ram[0], 0x5C);

  // More than the whole address space from $0000: exactly 65,536 pokes.
  std::string huge = TempPath("debugger/huge.dmp");
  WriteFile(huge, std::vector<uint8_t>(0x10000 + 100, 0xEE));
  BoardWrites.clear();
  ASSERT_EQ(LoadMemoryFile(huge.c_str(), 0x0000, 0), 1);
  EXPECT_EQ(BoardWrites.size(), 0x8000u);
  EXPECT_EQ(Ram[0], 0xEE);

  std::string shortFile = TempPath("debugger/short.dmp");
  WriteFile(shortFile, {1, 2, 3});
  Wram[3] = 0x99;
  ASSERT_EQ(LoadMemoryFile(shortFile.c_str(), 0x6000, 0), 1);
  EXPECT_EQ(Wram[2], 3);
  EXPECT_EQ(Wram[3], 0x99);

  WriteFile(shortFile, {});
  EXPECT_EQ(LoadMemoryFile(shortFile.c_str(), 0x6000, 0), 1);
  EXPECT_EQ(Wram[0], 1);

  EXPECT_EQ(LoadMemoryFile(TempPath("debugger/none.dmp").c_str(), 0x6000, 0), 0);
  EXPECT_EQ(DumpMemory((shortFile + "/under_a_file.dmp").c_str(), 0, 0), 0);  // parent is a file
}

TEST_F(Memory, PpuPatternDumpMasksAddresses) {
  static uint8_t chr[0x2000];
  for (uint32_t i = 0; i < sizeof chr; i++) chr[i] = uint8_t(i ^ (i >> 8));
  SetChrPointer8k(chr);
  std::string path = TempPath("debugger/chr.dmp");
  ASSERT_EQ(DumpPpuMemory(path.c_str(), 0x3FF0, 0x3FFF), 1);  // = $1FF0-$1FFF
  std::vector<uint8_t> data = ReadFile(path);
  ASSERT_EQ(data.size(), 16u);
  EXPECT_EQ(data[0], chr[0x1FF0]);
  EXPECT_EQ(data[15], chr[0x1FFF]);
  ASSERT_EQ(DumpPpuMemory(path.c_str(), 0x0000, 0x1FFF), 1);
  EXPECT_EQ(ReadFile(path).size(), 0x2000u);
}

}  // namespace
}  // namespace debugger_test
