// Every row of the three board tables started from an image that lacks its PRG data and from
// one that lacks its CHR data, through the loaders as a user's file would be, then driven by
// seeded register writes and a few frames. A board must never reach through a page of a chip
// the image does not have: such pages read as open bus and take no writes. Run under the
// sanitizers, this is the test that shows a board reading through a page that is not there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/machine/machine.h"
#include "cpu/cpu.h"
#include "support/board_test.h"
#include "support/rom_harness.h"

namespace {

using board_test::BoardRow;
using board_test::Table;
using Bytes = std::vector<uint8_t>;

enum class Missing { Prg, Chr };

void PutChunk(Bytes* b, const char* id, const Bytes& data) {
  b->insert(b->end(), id, id + 4);
  for (int i = 0; i < 4; i++) b->push_back(uint8_t(data.size() >> (8 * i)));
  b->insert(b->end(), data.begin(), data.end());
}

// iNES: a header for 32 KB of PRG and 8 KB of CHR with the file ending right after it (the
// chips hold nothing the file gave), or 32 KB of PRG and no CHR (the loader's CHR RAM).
// UNIF: the board name and a CHR chunk but no PRG chunk at all, or a PRG chunk and no CHR.
std::string WriteImage(const BoardRow& row, Missing missing) {
  Bytes prg = rom_harness::NumberedBanks(32768, 8192);
  if (row.table != Table::Unif) {
    uint8_t chr = missing == Missing::Prg ? 1 : 0;
    Bytes header =
        rom_harness::MakeInesHeader(2, chr, uint8_t((row.number & 15) << 4), uint8_t(row.number & 0xF0));
    if (missing == Missing::Prg) return rom_harness::WriteTempFile("missing.nes", {header});
    return rom_harness::WriteTempFile("missing.nes", {header, prg});
  }
  Bytes b = {'U', 'N', 'I', 'F', 7, 0, 0, 0};
  b.resize(32, 0);
  PutChunk(&b, "MAPR", Bytes(row.name, row.name + std::char_traits<char>::length(row.name)));
  if (missing == Missing::Prg)
    PutChunk(&b, "CHR0", rom_harness::NumberedBanks(8192, 1024));
  else
    PutChunk(&b, "PRG0", prg);
  return rom_harness::WriteTempFile("missing.unf", {b});
}

class MissingChipTest : public ::testing::TestWithParam<BoardRow> {
 protected:
  void TearDown() override { CloseGame(); }
};

void RunWithout(const BoardRow& row, Missing missing) {
  const std::string what = row.label + (missing == Missing::Prg ? " without PRG data" : " without CHR data");
  ASSERT_NE(rom_harness::Load(WriteImage(row, missing)), nullptr) << what << "\n" << rom_harness::JoinedLog();
  if (row.table == Table::Unif && missing == Missing::Prg) {
    // No PRG chip at all: the vectors the processor fetched at power-on are open bus.
    Cpu.dataBus = 0x5A;
    EXPECT_EQ(rom_harness::Peek(0xFFFC), 0x5A) << what;
    EXPECT_EQ(rom_harness::Peek(0xFFFD), 0x5A) << what;
  }
  board_test::Random r{0x2545F491u};
  for (int frame = 0; frame < 4; frame++) {
    for (int i = 0; i < 48; i++) board_test::Write(board_test::RegisterAddress(r), uint8_t(r.Next()));
    board_test::Write(0x2001, 0x1E);  // rendering on, whatever the program does: the pages are fetched
    rom_harness::RunFrames(1);
  }
  // Every address the processor can read, once more, now that the banks have moved.
  for (uint32_t a = 0x4020; a < 0x10000; a++) rom_harness::Peek(uint16_t(a));
}

TEST_P(MissingChipTest, RunsWithoutPrgData) { RunWithout(GetParam(), Missing::Prg); }
TEST_P(MissingChipTest, RunsWithoutChrData) { RunWithout(GetParam(), Missing::Chr); }

INSTANTIATE_TEST_SUITE_P(EveryBoard, MissingChipTest, ::testing::ValuesIn(board_test::EveryBoardRow()),
                         [](const ::testing::TestParamInfo<BoardRow>& info) { return info.param.label; });

}  // namespace
