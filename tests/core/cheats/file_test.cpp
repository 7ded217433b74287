// The cheat file: the line format both ways, damaged lines, and the game's file kept,
// replaced whole, or removed at close.
#include "core/cheats/cheats_fixture.h"

namespace {

using cheat_test::CheatFilePath;
using cheat_test::CheatRow;
using cheat_test::CheatTest;
using cheat_test::ReadText;
using cheat_test::Rows;
using cheat_test::StreamText;
using cheat_test::StreamWith;
using cheat_test::WriteText;
namespace fs = std::filesystem;

std::vector<CheatRow> LoadFromText(const std::string& text) {
  FILE* f = StreamWith(text);
  if (!f) return {};
  LoadCheats(f);
  std::fclose(f);
  return Rows();
}

std::string FlushToText() {
  FILE* f = StreamWith("");
  if (!f) return "";
  FlushCheats(f, 0);
  std::string text = StreamText(f);
  std::fclose(f);
  return text;
}

TEST_F(CheatTest, WellFormedLinesLoadAndWriteBackTheSame) {
  const std::string text =
      "SC:8000:05:ff:Lives\n"
      "0300:63:Power\n"
      ":07ff:00:\n"
      "S9001:c8:Jump high\n"
      "C6000:01:02:Both\n";
  EXPECT_EQ(LoadFromText(text), (std::vector<CheatRow>{{"Lives", 0x8000, 5, 0xFF, 0, 1},
                                                       {"Power", 0x0300, 0x63, -1, 1, 0},
                                                       {"", 0x07FF, 0, -1, 0, 0},
                                                       {"Jump high", 0x9001, 0xC8, -1, 1, 1},
                                                       {"Both", 0x6000, 1, 2, 1, 0}}));
  EXPECT_EQ(CheatsChanged, 0);
  EXPECT_EQ(FlushToText(), text);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(CheatTest, NamesComeFromTheFixedColumnAndDamagedLinesAreSkipped) {
  std::string longName(3000, 'x');
  const std::string text =
      "0300::05:Name\n"  // a run of colons is one separator
      "300:05:Name\n"    // short address: the column still counts 8 from it
      "0301:05\n"        // no name at all
      "2:3\n"            // the name column lies past the end of the line
      "zz:qq:broken\n"   // no numbers
      "C0302:05:Name\n"  // "C" without a compare value
      "\n"
      "0303:01:tab\there\x01\xff!\r\n"
      "0304:02:" +
      longName + "\n";  // split after 2,047 characters
  auto rows = LoadFromText(text);
  ASSERT_EQ(rows.size(), 6u);  // the rest of the long line is all 'x': no numbers, skipped
  EXPECT_EQ(rows[0], (CheatRow{":Name", 0x0300, 5, -1, 1, 0}));
  EXPECT_EQ(rows[1], (CheatRow{"ame", 0x0300, 5, -1, 1, 0}));
  EXPECT_EQ(rows[2], (CheatRow{"", 0x0301, 5, -1, 1, 0}));
  EXPECT_EQ(rows[3], (CheatRow{"", 0x0002, 3, -1, 1, 0}));
  EXPECT_EQ(rows[4], (CheatRow{"tab here  !", 0x0303, 1, -1, 1, 0}));
  EXPECT_EQ(rows[5].address, 0x0304u);
  EXPECT_EQ(rows[5].name, std::string(2047 - 8, 'x'));
}

// The game's own file at close: untouched without changes, replaced whole after one, removed
// once the last cheat is gone; a file that cannot be replaced is reported and kept.
TEST_F(CheatTest, GameFileKeptReplacedAndRemovedAtClose) {
  const std::string original = "0300:01:One\n";
  ASSERT_TRUE(WriteText(CheatFilePath(), original));
  ASSERT_NE(LoadFixtureGame(), nullptr);
  ASSERT_EQ(Rows().size(), 1u);
  CloseGame();
  EXPECT_EQ(ReadText(CheatFilePath()), original);

  ASSERT_NE(LoadFixtureGame(), nullptr);
  ASSERT_EQ(AddCheat("Two", 0x0301, 2, -1, 1), 1);
  CloseGame();
  EXPECT_EQ(ReadText(CheatFilePath()), "0300:01:One\nS0301:02:Two\n");
  EXPECT_FALSE(fs::exists(CheatFilePath() + ".tmp"));
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());

  ASSERT_NE(LoadFixtureGame(), nullptr);
  ASSERT_EQ(DeleteCheat(0), 1);
  ASSERT_EQ(DeleteCheat(0), 1);
  CloseGame();
  EXPECT_FALSE(fs::exists(CheatFilePath()));
}

TEST_F(CheatTest, FailedSaveIsReportedAndTheOldFileStays) {
  const std::string original = "0300:01:One\n";
  ASSERT_TRUE(WriteText(CheatFilePath(), original));
  // A directory where the temporary file would go: the new file cannot be made.
  fs::create_directories(CheatFilePath() + ".tmp");
  ASSERT_NE(LoadFixtureGame(), nullptr);
  ASSERT_EQ(AddCheat("Two", 0x0301, 2, -1, 0), 1);
  CloseGame();
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(driver_double::ErrorBoxes[0].find("Error saving cheats."), 0u);
  EXPECT_EQ(ReadText(CheatFilePath()), original);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(CheatTest, DiscardDropsTheListWithoutWriting) {
  ASSERT_NE(LoadFixtureGame(), nullptr);
  ASSERT_EQ(AddCheat("Gone", 0x0301, 2, -1, 0), 1);
  FlushCheats(nullptr, 1);
  EXPECT_TRUE(Rows().empty());
  CloseGame();
  EXPECT_FALSE(fs::exists(CheatFilePath()));
}

}  // namespace
